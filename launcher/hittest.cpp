#include "launcher/hittest.h"

FrameHit launcherHitTest(int x, int y, int left, int top, int width, int height)
{
    const bool right = x >= left + width - kFrameWidth;
    const bool bottom = y >= top + height - kFrameWidth;
    if (right && bottom)
        return FrameHit::BottomRight;
    if (right)
        return FrameHit::Right;
    if (bottom)
        return FrameHit::Bottom;
    if (left <= x && x <= left + width && top <= y && y <= top + height)
        return FrameHit::Caption;
    return FrameHit::None;
}
