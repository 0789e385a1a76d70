// Systems without folder handles: each call goes by the file's whole path.

#include "platform/folderfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

FolderFiles::FolderFiles(const QString &folder) : m_folder(folder) {}

FolderFiles::~FolderFiles() = default;

QStringList FolderFiles::fileNames() const
{
    return QDir(m_folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks, QDir::Unsorted);
}

std::optional<QByteArray> FolderFiles::readStart(const QString &name, qsizetype maxBytes) const
{
    if (!isPlainName(name))
        return {};
    const QString path = QDir(m_folder).filePath(name);
    if (QFileInfo(path).isSymLink())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {};
    // QIODevice::read makes room for all it is asked for: ask for no more than the file holds.
    QByteArray bytes = file.read(std::min(maxBytes, qsizetype(file.size())));
    if (file.error() != QFileDevice::NoError)
        return {};
    return bytes;
}

bool FolderFiles::remove(const QString &name) const
{
    return isPlainName(name) && QFile::remove(QDir(m_folder).filePath(name));
}
