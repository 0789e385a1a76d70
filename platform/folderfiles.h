#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// The files of one folder, read and removed by name. Where the system allows
// it the folder stays open for the object's life, so each call looks up one
// name rather than the whole path: the engine's cache folder can hold tens of
// thousands of entries, each read and then removed.
// Names are plain file names: one with a folder separator, "." or ".." is
// refused, and a symbolic link is never followed when reading.
class FolderFiles
{
public:
    explicit FolderFiles(const QString &folder);
    ~FolderFiles();
    FolderFiles(const FolderFiles &) = delete;
    FolderFiles &operator=(const FolderFiles &) = delete;

    // The names of the folder's regular files, in the order quickest to go
    // through one by one (their order on disk where the system tells it);
    // empty when the folder cannot be read.
    QStringList fileNames() const;
    // Up to maxBytes from the start of a file; nothing when it cannot be read.
    std::optional<QByteArray> readStart(const QString &name, qsizetype maxBytes) const;
    bool remove(const QString &name) const;

    static bool isPlainName(const QString &name);

private:
    QString m_folder;
    int m_handle = -1; // the open folder, where the system has such handles
};
