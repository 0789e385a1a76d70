#include "game/framehittest.h"

FrameHit hitTestFrame(int x, int y, const QRect &window, bool maximized)
{
    const int l = window.x(), t = window.y(), w = window.width(), h = window.height();
    const bool right = x >= l + w - 2;
    const bool bottom = y >= t + h - 2;
    if (right && bottom)
        return FrameHit::BottomRight;
    if (x <= l + 2 && bottom)
        return FrameHit::BottomLeft;
    if (x <= l + 2 && y <= t + 2)
        return FrameHit::TopLeft;
    if (right && y <= t + 2)
        return FrameHit::TopRight;
    if (right)
        return FrameHit::Right;
    if (bottom)
        return FrameHit::Bottom;
    if (l <= x && x <= l + 2)
        return FrameHit::Left;
    if (t < y && y <= t + 2)
        return FrameHit::Top;
    if (l <= x && x <= l + w && t <= y && y <= t + 30 && !maximized)
        return FrameHit::Caption;
    return FrameHit::None;
}
