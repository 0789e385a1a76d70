#pragma once

#include <QRect>

// Where a window goes in a screen's work area, the part that no panel or
// taskbar covers. A window keeps its own position wherever the whole of it
// fits there; otherwise it moves the least distance that makes it fit, and is
// centred on an axis along which it is larger than the work area.
QRect fitToWorkArea(const QRect &window, const QRect &workArea);
