// Which part of the launcher window a pointer is over.
#pragma once

#include "controls/windowframe.h"

// Where a pointer at screen position (x, y) lies on the launcher window whose
// screen position is (left, top) and size width x height. The frame's width of
// columns at the right and of rows at the bottom are sizing zones (Right,
// Bottom, BottomRight); the rest of the window, its right and bottom edges
// included, drags the window like a caption bar; None outside it.
FrameHit launcherHitTest(int x, int y, int left, int top, int width, int height);
