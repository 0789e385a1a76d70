#include "browser/profilefolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryFile>

QString profileFolderName(int copy)
{
    return copy <= 1 ? QStringLiteral("profile") : QStringLiteral("profile-%1").arg(copy);
}

ProfileFolder claimProfileFolder(const QString &lockDir, int maxCopies)
{
    QDir().mkpath(lockDir);
    for (int copy = 1; copy <= maxCopies; ++copy) {
        const QString name = profileFolderName(copy);
        auto lock = std::make_unique<QLockFile>(QDir(lockDir).filePath(name + QStringLiteral(".lock")));
        // A lock left by a crashed copy is taken over at once.
        lock->setStaleLockTime(0);
        if (lock->tryLock(0))
            return {name, std::move(lock)};
    }
    return {};
}

QString folderWriteProblem(const QString &folder)
{
    if (!QDir().mkpath(folder))
        return QStringLiteral("cannot be made");
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".write-test-XXXXXX")));
    if (!probe.open())
        return probe.errorString();
    // A disk that is full takes a new empty file but not its first page.
    const QByteArray block(4096, '\0');
    if (probe.write(block) != block.size() || !probe.flush())
        return probe.errorString();
    return {};
}

bool isBrokenDatabase(const QByteArray &head, qint64 size)
{
    if (size == 0)
        return false;
    static const QByteArray magic("SQLite format 3\0", 16);
    if (head.size() < 100 || !head.startsWith(magic))
        return true;
    const auto u8 = [&](int at) { return quint32(quint8(head[at])); };
    const auto be32 = [&](int at) { return u8(at) << 24 | u8(at + 1) << 16 | u8(at + 2) << 8 | u8(at + 3); };
    const quint32 pageSize = (u8(16) << 8 | u8(17)) == 1 ? 65536 : (u8(16) << 8 | u8(17));
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0)
        return true;
    // The page count is only kept by writers that also stamp it valid.
    const quint32 pages = be32(28);
    const bool countValid = pages > 0 && be32(92) == be32(24);
    return countValid && size < qint64(pageSize) * pages;
}

QString cookieDatabasePath(const QString &profileFolder)
{
    return QDir(profileFolder).filePath(QStringLiteral("Cookies"));
}

QString setAsideBrokenCookies(const QString &profileFolder)
{
    QFile cookies(cookieDatabasePath(profileFolder));
    if (!cookies.open(QIODevice::ReadOnly))
        return {};
    const bool broken = isBrokenDatabase(cookies.read(100), cookies.size());
    cookies.close();
    if (!broken)
        return {};
    const QString aside = cookies.fileName() + QStringLiteral(".broken-")
                          + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    if (!QFile::rename(cookies.fileName(), aside))
        return {};
    // Its journal belongs to it, not to the new database.
    QFile::rename(cookies.fileName() + QStringLiteral("-journal"), aside + QStringLiteral("-journal"));
    return aside;
}
