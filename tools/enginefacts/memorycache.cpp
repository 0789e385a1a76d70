// Fact: after the disk cache is cleared, a plain reload still takes the renderer's in-memory copies.
#include "tools/enginefacts/checks.h"
#include "tools/enginefacts/factserver.h"
#include "tools/enginefacts/waiting.h"

#include <QBuffer>
#include <QDirIterator>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace {

// Entries of the engine's HTTP disk cache (its "simple" backend's entry
// files) under `folder`; the scripts' code cache is not counted.
int diskCacheEntries(const QString &folder)
{
    static const QRegularExpression entryName(QStringLiteral("^[0-9a-f]{16}_[0-9]$"));
    int entries = 0;
    QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        if (!path.contains(QLatin1String("Code Cache")) && entryName.match(files.fileName()).hasMatch())
            ++entries;
    }
    return entries;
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
    Fact fact{QStringLiteral("After the disk cache is cleared, a plain reload takes the renderer's copies; only a "
                             "reload past the caches fetches again")};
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
    waitUntil([&] { return diskCacheEntries(cacheFolder) >= 2; }, 15000);
    const int entriesBefore = diskCacheEntries(cacheFolder);

    bool cleared = false;
#if QT_VERSION >= QT_VERSION_CHECK(6, 7, 0)
    QObject::connect(&profile, &QWebEngineProfile::clearHttpCacheCompleted, &profile, [&] { cleared = true; });
    profile.clearHttpCache();
    waitUntil([&] { return cleared; }, 30000);
#else
    // This engine says nothing when it is done: its entry files going tell.
    profile.clearHttpCache();
    cleared = waitUntil([&] { return diskCacheEntries(cacheFolder) == 0; }, 30000);
    // The cache's index is rewritten after the entries go.
    watchFor(1000);
#endif
    const int entriesAfter = diskCacheEntries(cacheFolder);
    if (!cleared) {
        fact.detail = QStringLiteral("the disk cache was not cleared in 30 s (%1 entries of %2 left)")
                          .arg(entriesAfter)
                          .arg(entriesBefore);
        return fact;
    }

    const auto reloadCounting = [&](QWebEnginePage::WebAction action) -> std::optional<int> {
        const int before = subresourceHits();
        std::optional<bool> finished;
        const auto connection =
            QObject::connect(page, &QWebEnginePage::loadFinished, page, [&](bool ok) { finished = ok; });
        page->triggerAction(action);
        waitUntil([&] { return finished.has_value(); }, 30000);
        QObject::disconnect(connection);
        if (!finished.value_or(false))
            return std::nullopt;
        return subresourceHits() - before;
    };
    const std::optional<int> plain = reloadCounting(QWebEnginePage::Reload);
    const std::optional<int> bypassing = reloadCounting(QWebEnginePage::ReloadAndBypassCache);
    if (!plain || !bypassing) {
        fact.detail = QStringLiteral("a reload did not complete in 30 s");
        return fact;
    }
    fact.verdict = holdsIf(*plain == 0 && *bypassing == 2);
    fact.detail = QStringLiteral("disk cache entries %1 → %2 after clearHttpCache(); requests for the page's 2 "
                                 "cached files: plain reload %3, ReloadAndBypassCache %4")
                      .arg(entriesBefore)
                      .arg(entriesAfter)
                      .arg(*plain)
                      .arg(*bypassing);
    return fact;
}
