#include "cache/cacheremoval.h"

#include <QDir>
#include <QFileInfo>

void DeleteFlashCache()
{
    const QDir player(QDir::home().filePath(QStringLiteral(".macromedia/Flash_Player")));
    for (const char *folder : {"#SharedObjects", "macromedia.com/support/flashplayer/sys"}) {
        const QString path = player.filePath(QLatin1String(folder));
        // A link is removed as a link: what it points at is not the player's.
        if (QFileInfo(path).isSymLink())
            QFile::remove(path);
        else
            QDir(path).removeRecursively();
    }
}
