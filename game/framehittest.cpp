#include "game/framehittest.h"

#include "game/windowsizes.h"

FrameHit hitTestFrame(int x, int y, const QRect &window, bool maximized)
{
    const int l = window.x(), t = window.y(), w = window.width(), h = window.height();
    const bool right = x >= l + w - kFrameWidth;
    const bool bottom = y >= t + h - kFrameWidth;
    const bool left = x <= l + kFrameWidth;
    const bool top = y <= t + kFrameWidth;
    if (right && bottom)
        return FrameHit::BottomRight;
    if (left && bottom)
        return FrameHit::BottomLeft;
    if (left && top)
        return FrameHit::TopLeft;
    if (right && top)
        return FrameHit::TopRight;
    if (right)
        return FrameHit::Right;
    if (bottom)
        return FrameHit::Bottom;
    if (l <= x && left)
        return FrameHit::Left;
    if (t < y && top)
        return FrameHit::Top;
    if (l <= x && x <= l + w && t <= y && y <= t + kTitleBarHeight && !maximized)
        return FrameHit::Caption;
    return FrameHit::None;
}
