#include "browser/profilefolder.h"

#include <QDir>

QString ProfileFolderName(int copy)
{
    return copy <= 1 ? QStringLiteral("profile") : QStringLiteral("profile-%1").arg(copy);
}

ProfileFolder ClaimProfileFolder(const QString &lockDir, int maxCopies)
{
    QDir().mkpath(lockDir);
    for (int copy = 1; copy <= maxCopies; ++copy) {
        const QString name = ProfileFolderName(copy);
        auto lock = std::make_unique<QLockFile>(QDir(lockDir).filePath(name + QStringLiteral(".lock")));
        // A lock left by a crashed copy is taken over at once.
        lock->setStaleLockTime(0);
        if (lock->tryLock(0))
            return {name, std::move(lock)};
    }
    return {};
}
