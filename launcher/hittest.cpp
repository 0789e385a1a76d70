#include "launcher/hittest.h"

LauncherHit launcherHitTest(int x, int y, int left, int top, int width, int height)
{
    const bool right = x >= left + width - 2;
    const bool bottom = y >= top + height - 2;
    if (right && bottom)
        return LauncherHit::BottomRight;
    if (right)
        return LauncherHit::Right;
    if (bottom)
        return LauncherHit::Bottom;
    if (left <= x && x <= left + width && top <= y && y <= top + height)
        return LauncherHit::Caption;
    return LauncherHit::Outside;
}
