#pragma once

#include <string_view>

// A file of the pages folder, compiled in; empty for an unknown name.
std::string_view EmbeddedPage(std::string_view name);
