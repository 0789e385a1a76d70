// Fact: the engine writes new cookies to its database lazily (~30 s) and at a clean profile shutdown.
#include "tools/enginefacts/checks.h"
#include "tools/enginefacts/factserver.h"
#include "tools/enginefacts/waiting.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkCookie>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QWebEngineCookieStore>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace {

constexpr int kWriteWaitMs = 40000;
// Sooner than this is no lazy write.
constexpr int kLazyMs = 10000;

// The cookie database's file (or its journal) under `storage` that holds the
// bytes of `name`, or none. Names are stored as plain text.
QString fileHolding(const QString &storage, const QByteArray &name)
{
    QDirIterator files(storage, {QStringLiteral("Cookies*")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(name))
            return QDir(storage).relativeFilePath(file.fileName());
    }
    return {};
}

// A persistent cookie, unique to this run, set by the server's answer at `path`.
QByteArray serveCookie(FactServer &server, const QString &path)
{
    const QByteArray name = "factcookie" + QByteArray::number(QRandomGenerator::global()->generate());
    FactServer::Answer answer = htmlPage(QStringLiteral("cookie"), QStringLiteral("cookie"));
    answer.headers << qMakePair(QByteArray("Set-Cookie"), name + "=1; Max-Age=86400; Path=/");
    server.serve(path, answer);
    return name;
}

} // namespace

Fact checkLazyCookies(FactServer &server)
{
    Fact fact{QStringLiteral("Cookies reach the database lazily (~30 s) or at a clean profile shutdown")};
    const QByteArray lazyName = serveCookie(server, QStringLiteral("/cookie/lazy"));
    const QByteArray closingName = serveCookie(server, QStringLiteral("/cookie/closing"));

    QTemporaryDir folder;
    const QString storage = folder.filePath(QStringLiteral("storage"));
    auto *profile = new QWebEngineProfile(QStringLiteral("facts-cookies"));
    profile->setPersistentStoragePath(storage);
    profile->setCachePath(folder.filePath(QStringLiteral("cache")));
    profile->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
    QList<QByteArray> added;
    QObject::connect(profile->cookieStore(), &QWebEngineCookieStore::cookieAdded, profile,
                     [&](const QNetworkCookie &cookie) { added << cookie.name(); });
    auto *view = new QWebEngineView;
    view->setPage(new QWebEnginePage(profile, view));
    view->resize(400, 300);
    view->show();

    // How long a cookie the engine holds takes to reach the file on its own.
    if (!loadAndWait(view->page(), server.url(QStringLiteral("/cookie/lazy")))
        || !waitUntil([&] { return added.contains(lazyName); }, 30000)) {
        fact.detail = QStringLiteral("the page's cookie did not reach the engine's store");
        delete view;
        delete profile;
        return fact;
    }
    QElapsedTimer sinceAdded;
    sinceAdded.start();
    QString lazyFile;
    waitUntil([&] { return !(lazyFile = fileHolding(storage, lazyName)).isEmpty(); }, kWriteWaitMs);
    const qint64 lazyMs = sinceAdded.elapsed();

    // And one set just before the profile goes, the page first.
    bool closingAdded = loadAndWait(view->page(), server.url(QStringLiteral("/cookie/closing")))
                        && waitUntil([&] { return added.contains(closingName); }, 30000);
    const bool writtenBeforeClose = !fileHolding(storage, closingName).isEmpty();
    delete view;
    delete profile;
    QElapsedTimer sinceClose;
    sinceClose.start();
    QString closingFile;
    const bool writtenAtClose
        = waitUntil([&] { return !(closingFile = fileHolding(storage, closingName)).isEmpty(); }, 15000);
    const qint64 closeMs = sinceClose.elapsed();
    if (!closingAdded) {
        fact.detail = QStringLiteral("the second page's cookie did not reach the engine's store");
        return fact;
    }

    const bool lazy = lazyFile.isEmpty() || lazyMs >= kLazyMs;
    fact.verdict = holdsIf(lazy && !writtenBeforeClose && writtenAtClose);
    const QString lazyText = lazyFile.isEmpty()
                                 ? QStringLiteral("not in the database within %1 s").arg(kWriteWaitMs / 1000)
                                 : QStringLiteral("in %1 after %2 s").arg(lazyFile).arg(lazyMs / 1000.0, 0, 'f', 1);
    const QString closingText = writtenBeforeClose ? QStringLiteral("already in the database before the close")
                                : writtenAtClose
                                    ? QStringLiteral("in %1 %2 s after deleting the page and profile")
                                          .arg(closingFile)
                                          .arg(closeMs / 1000.0, 0, 'f', 1)
                                    : QStringLiteral("not in the database 15 s after deleting the page and profile");
    fact.detail = QStringLiteral("a page's persistent cookie: %1; one set just before the profile's deletion: %2")
                      .arg(lazyText, closingText);
    return fact;
}
