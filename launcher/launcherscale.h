// How large the launcher is drawn on the screen it is shown on.
#pragma once

#include <QRect>
#include <QSize>

// The launcher is one designed picture with its buttons and page on it: where
// the work area (in the window's coordinates, after the desktop's own scaling)
// does not hold it at its designed size, all of it is drawn smaller by the
// same factor, never cut or pushed off the screen. 1 where it fits.
qreal launcherScale(const QSize &workArea, const QSize &designSize);

// A designed rectangle and coordinate of the launcher at `scale`. Edges are
// rounded, not sizes, so that pieces that meet as designed still meet.
QRect scaledRect(const QRect &designed, qreal scale);
int scaledCoordinate(int designed, qreal scale);
