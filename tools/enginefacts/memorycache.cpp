// Fact: deleting the disk cache leaves copies in memory; only a reload past the caches fetches the files again.
#include "tools/enginefacts/checks.h"
#include "tools/enginefacts/factserver.h"
#include "tools/enginefacts/waiting.h"

#include <QBuffer>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <functional>

namespace {

// The entry files of the engine's HTTP disk cache (its "simple" backend)
// under `folder`, the scripts' code cache left out: each entry's first file,
// or all of them.
QStringList diskCacheFiles(const QString &folder, bool allOfEach)
{
    static const QRegularExpression first(QStringLiteral("^[0-9a-f]{16}_0$"));
    static const QRegularExpression any(QStringLiteral("^[0-9a-f]{16}_[01s]$"));
    QStringList found;
    QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        if (!path.contains(QLatin1String("Code Cache")) && (allOfEach ? any : first).match(files.fileName()).hasMatch())
            found << path;
    }
    return found;
}

int diskCacheEntries(const QString &folder)
{
    return diskCacheFiles(folder, false).size();
}

QByteArray smallPng()
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    image.save(&png, "PNG");
    return png.data();
}

} // namespace

Fact checkMemoryCache(FactServer &server)
{
    Fact fact{QStringLiteral("Deleting the disk cache leaves copies in memory: loading the page again fetches none "
                             "of its files; only a reload past the caches does")};
    const QList<QPair<QByteArray, QByteArray>> cached{{"Cache-Control", "max-age=3600"}};
    const QString picture = QStringLiteral("/cache/picture.png");
    const QString script = QStringLiteral("/cache/code.js");
    server.serve(QStringLiteral("/cache/page"),
                 htmlPage(QStringLiteral("cached"),
                          QStringLiteral("<img src=\"%1\"><script src=\"%2\"></script>").arg(picture, script)));
    server.serve(picture, {"image/png", smallPng(), cached});
    server.serve(script, {"text/javascript", "window.codeRan = (window.codeRan || 0) + 1;", cached});
    const auto subresourceHits = [&] { return server.hits(picture) + server.hits(script); };

    QTemporaryDir folder;
    QWebEngineProfile profile(QStringLiteral("facts-cache"));
    profile.setPersistentStoragePath(folder.filePath(QStringLiteral("storage")));
    profile.setCachePath(folder.filePath(QStringLiteral("cache")));
    profile.setHttpCacheType(QWebEngineProfile::DiskHttpCache);
    QWebEngineView view;
    auto *page = new QWebEnginePage(&profile, &view);
    view.setPage(page);
    view.resize(400, 300);
    view.show();

    if (!loadAndWait(page, server.url(QStringLiteral("/cache/page"))) || subresourceHits() != 2) {
        fact.detail = QStringLiteral("the page or its files did not load");
        return fact;
    }
    const QString cacheFolder = folder.filePath(QStringLiteral("cache"));
    const QUrl address = page->url();

    // The disk cache's entries once it holds the page's files and has
    // written them all (its count still for a second).
    const auto writtenEntries = [&] {
        int entries = -1;
        QElapsedTimer still;
        waitUntil(
            [&] {
                const int now = diskCacheEntries(cacheFolder);
                if (now != entries) {
                    entries = now;
                    still.restart();
                }
                return entries >= 2 && still.elapsed() >= 1000;
            },
            15000);
        return entries;
    };
    // Empties the disk cache once it holds the page's files; the entries it
    // held then, or none when it could not be emptied.
    const auto clearDiskCache = [&]() -> std::optional<int> {
        const int entries = writtenEntries();
        bool cleared = false;
#if QT_VERSION >= QT_VERSION_CHECK(6, 7, 0)
        const auto connection = QObject::connect(&profile, &QWebEngineProfile::clearHttpCacheCompleted, &profile,
                                                 [&] { cleared = true; });
        profile.clearHttpCache();
        waitUntil([&] { return cleared; }, 30000);
        QObject::disconnect(connection);
#else
        // This engine says nothing when it is done: its entry files going
        // tell, where its cache keeps them as this counts them.
        profile.clearHttpCache();
        cleared = waitUntil([&] { return diskCacheEntries(cacheFolder) == 0; }, 30000);
        watchFor(entries > 0 ? 1000 : 5000);
#endif
        if (!cleared)
            return std::nullopt;
        return entries;
    };
    // The client's cleaner deletes the entry files under the running engine instead.
    const auto deleteEntryFiles = [&]() -> std::optional<int> {
        const int entries = writtenEntries();
        for (const QString &path : diskCacheFiles(cacheFolder, true))
            QFile::remove(path);
        return entries;
    };
    // The requests for the page's files that loading it again costs, after
    // the disk cache is emptied.
    const auto fetchesAfter = [&](const std::function<std::optional<int>()> &empty,
                                  const std::function<void()> &loadAgain) -> std::optional<int> {
        if (!empty())
            return std::nullopt;
        const int before = subresourceHits();
        std::optional<bool> finished;
        const auto connection
            = QObject::connect(page, &QWebEnginePage::loadFinished, page, [&](bool ok) { finished = ok; });
        loadAgain();
        waitUntil([&] { return finished.has_value(); }, 30000);
        QObject::disconnect(connection);
        if (!finished.value_or(false))
            return std::nullopt;
        return subresourceHits() - before;
    };
    const std::optional<int> entries = clearDiskCache();
    // The client's refresh loads the same address again.
    const std::optional<int> navigating = fetchesAfter(clearDiskCache, [&] { page->load(address); });
    const std::optional<int> reloading
        = fetchesAfter(clearDiskCache, [&] { page->triggerAction(QWebEnginePage::Reload); });
    const std::optional<int> bypassing
        = fetchesAfter(clearDiskCache, [&] { page->triggerAction(QWebEnginePage::ReloadAndBypassCache); });
    const std::optional<int> afterDeleting = fetchesAfter(deleteEntryFiles, [&] { page->load(address); });
    if (!entries || !navigating || !reloading || !bypassing || !afterDeleting) {
        fact.detail
            = QStringLiteral("the disk cache was not emptied, or a load did not complete, in 30 s (%1)")
                  .arg(QStringList{entries ? QStringLiteral("emptied") : QStringLiteral("not emptied"),
                                   navigating ? QStringLiteral("loaded again") : QStringLiteral("not loaded again"),
                                   reloading ? QStringLiteral("reloaded") : QStringLiteral("not reloaded"),
                                   bypassing ? QStringLiteral("reloaded past the caches")
                                             : QStringLiteral("not reloaded past the caches"),
                                   afterDeleting ? QStringLiteral("loaded after deleting")
                                                 : QStringLiteral("not loaded after deleting")}
                           .join(QStringLiteral(", ")));
        return fact;
    }
    // Judged on the client's way: its cleaner deletes the files, its refresh loads the address again.
    fact.verdict = holdsIf(*afterDeleting == 0 && *bypassing == 2);
    fact.detail = QStringLiteral("requests for the page's 2 cached files when it is loaded again: after its entry "
                                 "files are deleted from disk (as the client's cleaner does) %1; after "
                                 "clearHttpCache() (of %2 entries): loading the same address %3, plain reload %4, "
                                 "ReloadAndBypassCache %5")
                      .arg(*afterDeleting)
                      .arg(*entries)
                      .arg(*navigating)
                      .arg(*reloading)
                      .arg(*bypassing);
    return fact;
}
