#pragma once

#include "channels/partnerrules.h"

#include <string>
#include <string_view>

// Makes sure a shortcut to the running program lies on the user's desktop
// (skipped where the channel's partner rules want none); never replaces an existing file.
void CreateDesktopShortcut(const PartnerRules &rules);

// Paths below are the file system's 8-bit text with '/' separators.

// The program file's name (after the last separator) without the platform's
// executable extension, cut to its first 200 bytes, never inside a character.
std::string shortcutNameFromProgramPath(std::string_view programPath, std::string_view executableExtension);

// The program path before its last separator.
std::string programFolderOf(std::string_view programPath);

// Folders compare by the user locale's collation, so letter case counts.
bool sameFolder(const std::string &a, const std::string &b);

// The name of the shortcut this start makes, or empty when it makes none: the
// program runs from the desktop folder itself, or its file gives no name.
std::string desktopShortcutName(const PartnerRules &rules, std::string_view programPath, const std::string &desktopDir);
