#pragma once

#include <QRect>
#include <QSize>

// The game window's own sizes. It never uses the system's maximised state:
// "maximised" is the whole work area. No size leaves the work area, so the
// title bar is always within reach: on a work area smaller than the minimum,
// the minimum gives way.
enum SizeMode { SizeNormal = 0, SizeMax = 1, SizeToggle = 2 };

// The normal size is this share of the work area.
inline constexpr float kSizeRatio = 0.8f;
inline const QSize kGameWindowMinimum(800, 600);
// The title bar across the window's top: its pieces, and the band that drags the window.
inline constexpr int kTitleBarHeight = 30;

// length × ratio, formed in extended precision from the integer and the
// single-precision factor, truncated toward zero.
int scaledLength(int length, float ratio);

// The outcome of SetWindowSize: the new maximised flag and, when the mode
// changes the size, the window's geometry on the screen (the minimum size
// already applied).
struct WindowSizing {
    bool maximized = false;
    bool resized = false;
    QRect geometry;
};

WindowSizing computeWindowSize(int mode, bool maximized, const QRect &workArea, float ratio,
                               QSize minimum = kGameWindowMinimum);
