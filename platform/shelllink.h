#pragma once

#include <string>

// Writes a shortcut named `name` on the user's desktop that starts `target`
// and carries `description`, unless a file of that name is already there: an
// existing shortcut is never replaced or touched, wherever it points.
// shelllink_xdg.cpp writes a Desktop Entry file; a Windows build would add a
// source of its own beside it that writes a shell link (.lnk). Arguments are
// the file system's 8-bit paths. True when the shortcut file is in place
// afterwards.
bool WriteShellLink(const std::string &target, const std::string &description, const std::string &name);

// The file the shortcut of `name` is written to in `desktopDir`.
std::string shellLinkPath(const std::string &desktopDir, const std::string &name);
