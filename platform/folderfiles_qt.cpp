// Systems without folder handles: each call goes by the file's whole path.

#include "platform/folderfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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
    QByteArray bytes = file.read(maxBytes);
    if (file.error() != QFileDevice::NoError)
        return {};
    return bytes;
}

bool FolderFiles::remove(const QString &name) const
{
    return isPlainName(name) && QFile::remove(QDir(m_folder).filePath(name));
}
