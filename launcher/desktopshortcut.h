#pragma once

#include <cstdint>

// Makes sure a shortcut to the running program lies on the user's desktop
// (skipped for the channels that want none); never replaces an existing file.
void CreateDesktopShortcut(std::int32_t channelId);
