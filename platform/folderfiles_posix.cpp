#include "platform/folderfiles.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

FolderFiles::FolderFiles(const QString &folder)
    : m_folder(folder), m_handle(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
}

FolderFiles::~FolderFiles()
{
    if (m_handle >= 0)
        ::close(m_handle);
}

QStringList FolderFiles::fileNames() const
{
    QStringList names;
    if (m_handle < 0)
        return names;
    std::vector<std::pair<ino_t, QString>> files;
    // A handle of its own: the listing moves its position.
    const int listing = ::openat(m_handle, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0)
        return names;
    DIR *dir = ::fdopendir(listing);
    if (!dir) {
        ::close(listing);
        return names;
    }
    while (const dirent *entry = ::readdir(dir)) {
        bool regular = entry->d_type == DT_REG;
        if (entry->d_type == DT_UNKNOWN) {
            struct stat status;
            regular = ::fstatat(m_handle, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode);
        }
        if (regular)
            files.emplace_back(entry->d_ino, QFile::decodeName(entry->d_name));
    }
    ::closedir(dir);
    // The listing comes in the order of the names' hashes, which scatters the
    // files over the inode table; going through them in inode order reads and
    // frees it in one sweep instead, which keeps the cost per file flat in a
    // folder of many thousands.
    std::sort(files.begin(), files.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    names.reserve(qsizetype(files.size()));
    for (auto &file : files)
        names << std::move(file.second);
    return names;
}

std::optional<QByteArray> FolderFiles::readStart(const QString &name, qsizetype maxBytes) const
{
    if (m_handle < 0 || !isPlainName(name))
        return {};
    const int file = ::openat(m_handle, QFile::encodeName(name).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (file < 0)
        return {};
    // The buffer grows as the file delivers: a caller may ask for far more
    // than the file holds.
    QByteArray bytes;
    qsizetype filled = 0;
    while (filled < maxBytes) {
        if (filled == bytes.size())
            bytes.resize(std::min(maxBytes, std::max(filled * 2, qsizetype(4096))));
        const ssize_t n = ::read(file, bytes.data() + filled, size_t(bytes.size() - filled));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(file);
            return {};
        }
        if (n == 0)
            break;
        filled += n;
    }
    ::close(file);
    bytes.truncate(filled);
    return bytes;
}

bool FolderFiles::remove(const QString &name) const
{
    return m_handle >= 0 && isPlainName(name) && ::unlinkat(m_handle, QFile::encodeName(name).constData(), 0) == 0;
}
