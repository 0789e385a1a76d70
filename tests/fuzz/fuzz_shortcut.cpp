// The desktop shortcut's name from any program path, and the Desktop Entry
// text for any target, comment and name: the file must keep its six lines and
// give back exactly the values written into it.
#include "launcher/desktopshortcut.h"
#include "platform/desktopentry.h"
#include "tests/fuzz/fuzzcheck.h"

#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>
#include <vector>

namespace {

std::vector<std::string> linesOf(const std::string &text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    FUZZ_CHECK(start == text.size());
    return lines;
}

// A string value as a Desktop Entry reader takes it.
std::string unescapeValue(std::string_view value)
{
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\') {
            out += value[i];
            continue;
        }
        FUZZ_CHECK(i + 1 < value.size());
        switch (value[++i]) {
        case '\\':
            out += '\\';
            break;
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 'r':
            out += '\r';
            break;
        case 's':
            out += ' ';
            break;
        default:
            FUZZ_CHECK(false);
        }
    }
    return out;
}

// The one quoted Exec argument back to the program path.
std::string unquoteArgument(std::string_view exec)
{
    FUZZ_CHECK(exec.size() >= 2 && exec.front() == '"' && exec.back() == '"');
    std::string out;
    for (std::size_t i = 1; i + 1 < exec.size(); ++i) {
        char c = exec[i];
        if (c == '\\') {
            FUZZ_CHECK(i + 2 < exec.size());
            c = exec[++i];
            FUZZ_CHECK(c == '"' || c == '`' || c == '$' || c == '\\');
        } else {
            FUZZ_CHECK(c != '"' && c != '`' && c != '$');
        }
        if (c == '%') {
            FUZZ_CHECK(i + 2 < exec.size() && exec[i + 1] == '%');
            ++i;
        }
        out += c;
    }
    return out;
}

std::string valueOf(const std::string &line, std::string_view key)
{
    FUZZ_CHECK(line.compare(0, key.size(), key) == 0);
    return line.substr(key.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    const std::int32_t channel = in.ConsumeIntegral<std::int32_t>();
    const std::string extension = in.ConsumeBool() ? ".exe" : "";
    const std::string desktop = in.ConsumeRandomLengthString();
    const std::string description = in.ConsumeRandomLengthString();
    const std::string program = in.ConsumeRemainingBytesAsString();

    const std::string name = shortcutNameFromProgramPath(program, extension);
    FUZZ_CHECK(name.size() <= 200);
    FUZZ_CHECK(name.find('/') == std::string::npos);
    FUZZ_CHECK(program.find(name) != std::string::npos);
    desktopShortcutName(partnerRulesFor(channel), program, desktop);

    const std::vector<std::string> lines = linesOf(desktopEntryText(program, description, name));
    FUZZ_CHECK(lines.size() == 6);
    FUZZ_CHECK(lines[0] == "[Desktop Entry]" && lines[1] == "Type=Application");
    FUZZ_CHECK(unescapeValue(valueOf(lines[2], "Name=")) == name);
    FUZZ_CHECK(unescapeValue(valueOf(lines[3], "Comment=")) == description);
    FUZZ_CHECK(unquoteArgument(unescapeValue(valueOf(lines[4], "Exec="))) == program);
    FUZZ_CHECK(lines[5] == "Icon=" + std::string(kProgramIconName));
    return 0;
}
