#pragma once

#include <string>
#include <string_view>

// Folder and file paths as the file system holds them: 8-bit text in the file
// system's encoding, with '/' as separator. An empty path means the folder
// could not be named.

// The desktop folder named by a user-dirs.dirs text (XDG_DESKTOP_DIR, the last
// valid assignment wins), "$HOME" expanded to home; empty when the text names
// none. Trailing separators are dropped so the path compares as a folder.
std::string desktopDirFromUserDirs(std::string_view userDirs, std::string_view home);

// The user's desktop folder: $XDG_CONFIG_HOME/user-dirs.dirs, else ~/Desktop.
std::string desktopDirectory();
// Launchers of the applications menu: $XDG_DATA_HOME/applications.
std::string programsDirectory();
// Programs started at login: $XDG_CONFIG_HOME/autostart.
std::string startupDirectory();

// The full path of the running program file.
std::string programFilePath();
// What ends a program file's name on this platform (".exe" on Windows).
#ifdef _WIN32
inline constexpr std::string_view kExecutableExtension = ".exe";
#else
inline constexpr std::string_view kExecutableExtension = "";
#endif
