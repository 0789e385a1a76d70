#pragma once

#include <QRect>

// What a point of the game window's 2-pixel frame does. The values are the
// classic non-client hit codes.
enum class FrameHit {
    None = 0,
    Caption = 2,
    Left = 10,
    Right = 11,
    Top = 12,
    TopLeft = 13,
    TopRight = 14,
    Bottom = 15,
    BottomLeft = 16,
    BottomRight = 17,
};

// x, y: the pointer in screen coordinates (negative left of or above the
// primary monitor); window: the window's screen geometry. The first rule that
// holds wins; the caption zone only while the window is not maximised.
FrameHit hitTestFrame(int x, int y, const QRect &window, bool maximized);
