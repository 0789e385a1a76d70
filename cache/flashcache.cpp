#include "cache/cacheremoval.h"

#include "browser/flash/flashstorage.h"

#include <QDebug>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

namespace {

// The bundled player keeps the sites' shared objects in their local storage.
// The clean is synchronous for its callers, so wait for the engine here, but
// never longer than a few seconds.
void clearBundledPlayerStorage(QWebEngineProfile *profile)
{
    QEventLoop loop;
    bool done = false;
    clearFlashPlayerStorage(profile, [&] {
        done = true;
        loop.quit();
    });
    if (!done) {
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
}

} // namespace

void DeleteFlashCache(QWebEngineProfile *profile)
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
    if (profile)
        clearBundledPlayerStorage(profile);
    qInfo("Veldmoor: the Flash cache was cleaned.");
}
