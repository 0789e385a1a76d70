// The game page's zoom levels and how the player's keys and wheel step through them.
#pragma once

#include <array>

// The levels browsers step through, in percent of the page's own size.
inline constexpr std::array<int, 15> kZoomSteps{25, 33, 50, 67, 75, 80, 90, 100, 110, 125, 150, 175, 200, 250, 300};
inline constexpr int kActualSize = 100;

bool isZoomStep(int percent);
// The next level above `percent`, or the largest; the next below, or the smallest.
int zoomedIn(int percent);
int zoomedOut(int percent);

// Ctrl with the wheel: one step for each notch, whatever the device sends
// per event (a touchpad sends many small turns).
class WheelZoom
{
public:
    // A wheel turn of `delta` eighths of a degree (positive away from the
    // player): +1 to zoom in a step, -1 out, 0 to wait for more.
    int turn(int delta);

private:
    int m_pending = 0;
};
