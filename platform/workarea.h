#pragma once

#include <QRect>

// Where a window goes in a screen's work area, the part that no panel or
// taskbar covers. A window keeps its own position wherever the whole of it
// fits there; otherwise it moves the least distance that makes it fit, and is
// centred on an axis along which it is larger than the work area.
QRect fitToWorkArea(const QRect &window, const QRect &workArea);

// The same window on a screen that the desktop scales by `ratio`: the
// screen's pixels of a window, whose edges Qt rounds one by one, can come out
// one past those of the work area. Moved in by as little, and where it fills
// the work area made as much smaller, it stays on them.
QRect withinScreenPixels(const QRect &window, const QRect &workArea, qreal ratio);
