#include "platform/desktopentry.h"

namespace {

// The escapes every string value takes; spaces at either end would be
// trimmed by readers, so those are written as \s.
std::string escapeValue(std::string_view value)
{
    std::string out;
    for (size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        case ' ':
            out += (i == 0 || i + 1 == value.size()) ? "\\s" : " ";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// One Exec argument: always in double quotes, with ", `, $ and \ escaped
// inside them, and % doubled so it is not taken for a field code.
std::string quoteExecArgument(std::string_view argument)
{
    std::string out = "\"";
    for (const char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            out += '\\';
        out += c;
        if (c == '%')
            out += '%';
    }
    out += '"';
    return out;
}

} // namespace

std::string desktopEntryText(std::string_view target, std::string_view description, std::string_view name)
{
    std::string text = "[Desktop Entry]\n"
                       "Type=Application\n";
    text += "Name=" + escapeValue(name) + "\n";
    text += "Comment=" + escapeValue(description) + "\n";
    text += "Exec=" + escapeValue(quoteExecArgument(target)) + "\n";
    text += "Icon=" + std::string(kProgramIconName) + "\n";
    return text;
}
