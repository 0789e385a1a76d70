#include "launcher/desktopshortcut.h"

#include "platform/shelllink.h"
#include "platform/specialfolders.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kMaxNameBytes = 200;

bool endsWithIgnoringAsciiCase(std::string_view text, std::string_view suffix)
{
    if (text.size() < suffix.size())
        return false;
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
    return std::equal(suffix.begin(), suffix.end(), text.end() - suffix.size(),
                      [&](char a, char b) { return lower(a) == lower(b); });
}

bool isContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

std::string shortcutNameFromProgramPath(std::string_view programPath, std::string_view executableExtension)
{
    const size_t separator = programPath.rfind('/');
    std::string_view name = separator == std::string_view::npos ? programPath : programPath.substr(separator + 1);
    if (!executableExtension.empty() && endsWithIgnoringAsciiCase(name, executableExtension))
        name.remove_suffix(executableExtension.size());
    if (name.size() > kMaxNameBytes) {
        size_t cut = kMaxNameBytes;
        while (cut > 0 && isContinuationByte(name[cut]))
            --cut;
        name = name.substr(0, cut);
    }
    return std::string(name);
}

std::string programFolderOf(std::string_view programPath)
{
    const size_t separator = programPath.rfind('/');
    return std::string(separator == std::string_view::npos ? std::string_view() : programPath.substr(0, separator));
}

bool sameFolder(const std::string &a, const std::string &b)
{
    return std::strcoll(a.c_str(), b.c_str()) == 0;
}

std::string desktopShortcutName(const PartnerRules &rules, std::string_view programPath, const std::string &desktopDir)
{
    if (sameFolder(programFolderOf(programPath), desktopDir))
        return {};
    if (const char *name = rules.desktopShortcutName)
        return name;
    return shortcutNameFromProgramPath(programPath, kExecutableExtension);
}

void CreateDesktopShortcut(const PartnerRules &rules)
{
    if (!rules.makesDesktopShortcut)
        return;
    const std::string program = programFilePath();
    const std::string desktop = desktopDirectory();
    const std::string programs = programsDirectory();
    const std::string startup = startupDirectory();

    const std::string name = desktopShortcutName(rules, program, desktop);
    if (name.empty())
        return;
    // Each call skips a file that is already there, so the first that saves
    // decides the shortcut; the later ones only retry after a failure.
    for (const std::string *description : {&desktop, &programs, &startup})
        WriteShellLink(program, *description, name);
}
