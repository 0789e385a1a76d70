// Fact: two loads asked for back to back merge into one; the first never completes.
#include "tools/enginefacts/checks.h"
#include "tools/enginefacts/factserver.h"
#include "tools/enginefacts/shownpage.h"
#include "tools/enginefacts/waiting.h"

#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>

namespace {

// Loads a start page, then issues two loads back to back and tallies what the page reports of
// each. The tallies are locals of checkMergedLoads that the connected lambdas fill while waitUntil
// and watchFor run the event loop. The verdict counts the word "started" among the texts
// statusName makes, so that word must stay the same in both places.
QString statusName(QWebEngineLoadingInfo::LoadStatus status)
{
    switch (status) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
        return QStringLiteral("started");
    case QWebEngineLoadingInfo::LoadStoppedStatus:
        return QStringLiteral("stopped");
    case QWebEngineLoadingInfo::LoadSucceededStatus:
        return QStringLiteral("succeeded");
    case QWebEngineLoadingInfo::LoadFailedStatus:
        return QStringLiteral("failed");
    }
    return QStringLiteral("?");
}

} // namespace

Fact checkMergedLoads(FactServer &server)
{
    // The two early returns below set only the detail and leave the verdict as Fact initialises
    // it.
    Fact fact{QStringLiteral("Two loads asked for back to back merge into one: the first never completes")};
    server.serve(QStringLiteral("/merge/start"), htmlPage(QStringLiteral("start"), QStringLiteral("start")));
    server.serve(QStringLiteral("/merge/a"), htmlPage(QStringLiteral("A"), QStringLiteral("first")));
    server.serve(QStringLiteral("/merge/b"), htmlPage(QStringLiteral("B"), QStringLiteral("second")));

    ShownPage shown;
    QWebEnginePage *page = shown.page;
    // As the client's pages do, the two loads come while a page is shown.
    if (!loadAndWait(page, server.url(QStringLiteral("/merge/start")))) {
        fact.detail = QStringLiteral("the first page did not load");
        return fact;
    }

    int started = 0;
    QList<bool> finished;
    QStringList aEvents;
    bool bSucceeded = false;
    // Connected only after the start page has finished, so that page's own signals do not enter
    // the counts.
    QObject::connect(page, &QWebEnginePage::loadStarted, page, [&] { ++started; });
    QObject::connect(page, &QWebEnginePage::loadFinished, page, [&](bool ok) { finished << ok; });
    QObject::connect(page, &QWebEnginePage::loadingChanged, page, [&](const QWebEngineLoadingInfo &info) {
        if (info.url().path() == QLatin1String("/merge/a"))
            aEvents << statusName(info.status());
        else if (info.url().path() == QLatin1String("/merge/b")
                 && info.status() == QWebEngineLoadingInfo::LoadSucceededStatus)
            bSucceeded = true;
    });
    page->load(server.url(QStringLiteral("/merge/a")));
    page->load(server.url(QStringLiteral("/merge/b")));
    // A finish alone could belong to A, and B's success and the page's loadFinished are separate
    // signals, so both are waited for.
    if (!waitUntil([&] { return bSucceeded && !finished.isEmpty(); }, 30000)) {
        fact.detail = QStringLiteral("the second load did not complete in 30 s");
        return fact;
    }
    // Time for a late report of the first load.
    watchFor(3000);

    // Whatever is reported of A besides "started" counts as an end, a failure or a stop included:
    // {started} gives 1 > 1, false, while {started, failed} gives 2 > 1, true. A second
    // loadFinished counts too, because a merged pair yields a single one.
    const bool aCompleted = aEvents.size() > aEvents.count(QStringLiteral("started")) || finished.size() > 1;
    fact.verdict = holdsIf(!aCompleted);
    QStringList finishedText;
    for (bool ok : finished)
        finishedText << (ok ? QStringLiteral("ok") : QStringLiteral("failed"));
    fact.detail = QStringLiteral("after load(A); load(B): loadStarted ×%1, loadFinished ×%2 (%3); A's request reached "
                                 "the server: %4; the engine's reports of A: %5")
                      .arg(started)
                      .arg(finished.size())
                      .arg(finishedText.join(QStringLiteral(", ")))
                      .arg(server.hits(QStringLiteral("/merge/a")) > 0 ? QStringLiteral("yes") : QStringLiteral("no"))
                      .arg(aEvents.isEmpty() ? QStringLiteral("none") : aEvents.join(QStringLiteral(", ")));
    return fact;
}
