#pragma once

#include <string>
#include <string_view>

// The freedesktop.org Desktop Entry launcher that stands for a shell link: it
// starts `target` (a program path, no arguments), shows `name` and holds
// `description` as its comment. All three are UTF-8; the text is the whole file.
std::string desktopEntryText(std::string_view target, std::string_view description, std::string_view name);

// The icon name the program installs its icon under.
inline constexpr std::string_view kProgramIconName = "veldmoor";
