#include "platform/desktopentry.h"
#include "platform/shelllink.h"
#include "platform/specialfolders.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool writeAll(int fd, const std::string &text)
{
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

// Gives the finished file its name only if that name is still free, so a file
// that appeared meanwhile is not replaced either; the scratch file goes in any
// case. Hard links stand in on file systems that cannot rename without
// replacing. The error number, or 0.
int moveIntoFreeName(const std::string &from, const std::string &to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    int error = errno;
    if (error == EINVAL || error == ENOSYS || error == EOPNOTSUPP)
        error = ::link(from.c_str(), to.c_str()) == 0 ? 0 : errno;
    ::unlink(from.c_str());
    return error;
}

} // namespace

std::string shellLinkPath(const std::string &desktopDir, const std::string &name)
{
    return desktopDir + "/" + name + ".desktop";
}

bool WriteShellLink(const std::string &target, const std::string &description, const std::string &name)
{
    const std::string desktop = desktopDirectory();
    if (desktop.empty())
        return false;
    const std::string path = shellLinkPath(desktop, name);

    struct stat existing;
    if (::lstat(path.c_str(), &existing) == 0)
        return true;

    // The file is complete, and executable, before it takes its name: a crash
    // leaves at most a hidden scrap, never a half shortcut.
    std::string scratch = desktop + "/.veldmoor-shortcut-XXXXXX";
    const int fd = ::mkostemp(scratch.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written
        = writeAll(fd, desktopEntryText(target, description, name)) && ::fchmod(fd, 0755) == 0 && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        ::unlink(scratch.c_str());
        return false;
    }
    const int error = moveIntoFreeName(scratch, path);
    return error == 0 || error == EEXIST;
}
