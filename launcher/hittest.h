#pragma once

// Where a pointer at screen position (x, y) lies on the launcher window whose
// screen position is (left, top) and size width x height. The two rightmost
// columns and the two bottom rows are sizing zones; the rest of the window,
// its right and bottom edges included, drags the window like a caption bar.
enum class LauncherHit { Outside, Caption, Right, Bottom, BottomRight };

LauncherHit launcherHitTest(int x, int y, int left, int top, int width, int height);
