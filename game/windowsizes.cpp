#include "game/windowsizes.h"

#include <cmath>

int scaledLength(int length, float ratio)
{
    return static_cast<int>(std::trunc(static_cast<long double>(length) * static_cast<long double>(ratio)));
}

WindowSizing computeWindowSize(int mode, bool maximized, const QRect &workArea, float ratio, QSize minimum)
{
    if (mode == SizeToggle)
        mode = maximized ? SizeNormal : SizeMax;
    WindowSizing result;
    result.maximized = maximized;
    const QSize smallest = minimum.boundedTo(workArea.size());
    if (mode == SizeNormal) {
        const QSize size = QSize(scaledLength(workArea.width(), ratio), scaledLength(workArea.height(), ratio))
                               .expandedTo(smallest)
                               .boundedTo(workArea.size());
        // Centred in the work area.
        const int left = static_cast<int>(std::trunc((workArea.width() - size.width()) * 0.5L));
        const int top = static_cast<int>(std::trunc((workArea.height() - size.height()) * 0.5L));
        result = {false, true, QRect(workArea.topLeft() + QPoint(left, top), size)};
    } else if (mode == SizeMax) {
        result = {true, true, workArea};
    }
    return result;
}
