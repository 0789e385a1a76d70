#pragma once

#include <string_view>

// Opens an address with the desktop's default handler for its scheme (the
// desktop's URL opener), passing it on as written.
void shellOpen(std::string_view address);
