#include "platform/workarea.h"

#include <algorithm>
#include <cmath>

namespace {

// One axis: the window's start for a window of `length` in [start, start + extent).
int fitAxis(int position, int length, int start, int extent)
{
    if (length > extent)
        return start + (extent - length) / 2;
    return std::clamp(position, start, start + extent - length);
}

// The work area's pixels along one axis, from its logical start and extent:
// exact where the product is whole, else the narrowest span that rounding it
// back could have come from.
std::pair<int, int> screenPixels(int start, int extent, qreal ratio)
{
    const auto whole = [](qreal value) { return std::abs(value - std::round(value)) < 1e-6; };
    const qreal first = start * ratio;
    const qreal end = (start + extent) * ratio;
    return {whole(first) ? int(std::round(first)) : int(std::floor((start + 0.5) * ratio)),
            whole(end) ? int(std::round(end)) : int(std::ceil((start + extent - 0.5) * ratio))};
}

// One axis of withinScreenPixels: the window's start and length.
std::pair<int, int> pixelAxis(int position, int length, int start, int extent, qreal ratio)
{
    const auto [first, end] = screenPixels(start, extent, ratio);
    const auto pixels = [ratio](int value) { return qRound(value * ratio); };
    while (length > 1 && pixels(length) > end - first)
        --length;
    while (pixels(position) + pixels(length) > end)
        --position;
    while (pixels(position) < first)
        ++position;
    return {position, length};
}

} // namespace

QRect fitToWorkArea(const QRect &window, const QRect &workArea)
{
    return QRect(QPoint(fitAxis(window.x(), window.width(), workArea.x(), workArea.width()),
                        fitAxis(window.y(), window.height(), workArea.y(), workArea.height())),
                 window.size());
}

QRect withinScreenPixels(const QRect &window, const QRect &workArea, qreal ratio)
{
    const auto [left, width] = pixelAxis(window.x(), window.width(), workArea.x(), workArea.width(), ratio);
    const auto [top, height] = pixelAxis(window.y(), window.height(), workArea.y(), workArea.height(), ratio);
    return QRect(left, top, width, height);
}
