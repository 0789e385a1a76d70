#include "platform/workarea.h"

#include <algorithm>

namespace {

// One axis: the window's start for a window of `length` in [start, start + extent).
int fitAxis(int position, int length, int start, int extent)
{
    if (length > extent)
        return start + (extent - length) / 2;
    return std::clamp(position, start, start + extent - length);
}

} // namespace

QRect fitToWorkArea(const QRect &window, const QRect &workArea)
{
    return QRect(QPoint(fitAxis(window.x(), window.width(), workArea.x(), workArea.width()),
                        fitAxis(window.y(), window.height(), workArea.y(), workArea.height())),
                 window.size());
}
