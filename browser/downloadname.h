// The name a page's download is offered under.
#pragma once

#include <QString>

// The page's suggested name made harmless on every system the program runs
// on: only its last part, whatever separator the page used ("/" or "\"),
// without control or invisible formatting characters (which could hide the
// real suffix) and with Windows' reserved characters as "_". Leading dots go
// (no hidden or dot file, no ".."), and trailing dots and spaces, which
// Windows drops. A launcher the desktop runs when opened (".desktop", ".lnk",
// ".url", ...) gets ".download" added, so that it stays a file. Windows'
// device names ("con", "nul.txt") get a "_" before them. A name left empty is
// "download"; a long one is cut to kLongestDownloadName bytes of UTF-8,
// keeping its suffix, with room left for the engine's own ".download" while
// the file comes in.
QString safeDownloadName(const QString &suggested);

inline constexpr int kLongestDownloadName = 200;
