#include "game/windowsizes.h"

#include <algorithm>
#include <cmath>

int ScaledLength(int length, float ratio)
{
    return static_cast<int>(std::trunc(static_cast<long double>(length) * static_cast<long double>(ratio)));
}

WindowSizing ComputeWindowSize(int mode, bool maximized, QSize workArea, float ratio, QSize minimum)
{
    if (mode == SizeToggle)
        mode = maximized ? SizeNormal : SizeMax;
    WindowSizing result;
    result.maximized = maximized;
    if (mode == SizeNormal) {
        const int width = std::max(ScaledLength(workArea.width(), ratio), minimum.width());
        const int height = std::max(ScaledLength(workArea.height(), ratio), minimum.height());
        // Centred in the rectangle from the screen origin to the work area's size.
        const int left = static_cast<int>(std::trunc((workArea.width() - width) * 0.5L));
        const int top = static_cast<int>(std::trunc((workArea.height() - height) * 0.5L));
        result = {false, true, QRect(left, top, width, height)};
    } else if (mode == SizeMax) {
        result = {true, true, QRect(QPoint(0, 0), workArea.expandedTo(minimum))};
    }
    return result;
}
