#pragma once

#include <QString>
#include <string>
#include <string_view>

// 8-bit text in a legacy code page, as the program's address handling works
// on it. The code page is an iconv character-set name ("UTF-8", "GBK",
// "CP1252"); the system code page is the locale's character set.

// The locale's character set (nl_langinfo(CODESET)).
const char *systemCodePage();

// Text to bytes of the code page; a character the code page lacks, and a lone
// surrogate, becomes one '?'.
std::string toCodePage(const QString &text, const char *codePage);

// Bytes of the code page to text; a byte sequence that is not valid there
// becomes one '?' per byte.
QString fromCodePage(std::string_view bytes, const char *codePage);

inline std::string toAnsi(const QString &text)
{
    return toCodePage(text, systemCodePage());
}
inline QString fromAnsi(std::string_view bytes)
{
    return fromCodePage(bytes, systemCodePage());
}
