#include "platform/specialfolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdlib>

namespace {

std::string_view skipBlanks(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    return s;
}

bool consume(std::string_view &s, std::string_view prefix)
{
    if (s.substr(0, prefix.size()) != prefix)
        return false;
    s.remove_prefix(prefix.size());
    return true;
}

std::string withoutTrailingSeparators(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// One line of the file: XDG_DESKTOP_DIR="$HOME/..." or an absolute "/...",
// with backslash escapes inside the quotes; anything else is not an assignment.
std::string desktopDirOfLine(std::string_view line, std::string_view home)
{
    line = skipBlanks(line);
    if (!consume(line, "XDG_DESKTOP_DIR"))
        return {};
    line = skipBlanks(line);
    if (!consume(line, "="))
        return {};
    line = skipBlanks(line);
    if (!consume(line, "\""))
        return {};

    std::string path;
    if (consume(line, "$HOME")) {
        if (line.empty() || (line.front() != '/' && line.front() != '"'))
            return {};
        path = home;
    } else if (line.empty() || line.front() != '/') {
        return {};
    }
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"')
            return withoutTrailingSeparators(path.empty() ? std::string("/") : path);
        if (line[i] == '\\' && i + 1 < line.size())
            ++i;
        path += line[i];
    }
    return {}; // no closing quote
}

std::string homeDirectory()
{
    return QFile::encodeName(QDir::homePath()).toStdString();
}

// An XDG base folder from its variable, which counts only when absolute.
std::string baseDirectory(const char *variable, const char *fallbackUnderHome)
{
    const char *value = std::getenv(variable);
    if (value && value[0] == '/')
        return value;
    return homeDirectory() + fallbackUnderHome;
}

std::string configHome()
{
    return baseDirectory("XDG_CONFIG_HOME", "/.config");
}

} // namespace

std::string desktopDirFromUserDirs(std::string_view userDirs, std::string_view home)
{
    std::string found;
    while (!userDirs.empty()) {
        const size_t end = userDirs.find('\n');
        std::string dir = desktopDirOfLine(userDirs.substr(0, end), home);
        if (!dir.empty())
            found = std::move(dir);
        userDirs.remove_prefix(end == std::string_view::npos ? userDirs.size() : end + 1);
    }
    return found;
}

std::string desktopDirectory()
{
    const std::string home = homeDirectory();
    QFile userDirs(QFile::decodeName(QByteArray::fromStdString(configHome() + "/user-dirs.dirs")));
    if (userDirs.open(QIODevice::ReadOnly)) {
        std::string dir = desktopDirFromUserDirs(userDirs.readAll().toStdString(), home);
        if (!dir.empty())
            return dir;
    }
    return withoutTrailingSeparators(home) + "/Desktop";
}

std::string programsDirectory()
{
    return baseDirectory("XDG_DATA_HOME", "/.local/share") + "/applications";
}

std::string startupDirectory()
{
    return configHome() + "/autostart";
}

std::string programFilePath()
{
    return QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString();
}
