// Which part of the game window's frame or title bar a pointer is over.
#pragma once

#include "controls/windowframe.h"

#include <QRect>

// x, y: the pointer in screen coordinates (negative left of or above the
// primary monitor); window: the game window's screen geometry. The first rule
// that holds wins; the caption zone only while the window is not maximised.
FrameHit hitTestFrame(int x, int y, const QRect &window, bool maximized);
