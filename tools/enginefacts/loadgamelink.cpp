// Fact: a load-game link is no valid URL to the engine; the page's Navigation API sees its raw text and can cancel it.
#include "tools/enginefacts/checks.h"
#include "tools/enginefacts/factserver.h"
#include "tools/enginefacts/waiting.h"

#include <QDesktopServices>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace {

// Records the navigations the engine asks about; takes only the probe's own pages.
class RecordingPage : public QWebEnginePage
{
public:
    using QWebEnginePage::QWebEnginePage;
    QStringList asked;

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool) override
    {
        asked << (url.isValid() ? url.toString() : QStringLiteral("invalid: ") + url.errorString());
        return url.scheme() == QLatin1String("http");
    }
};

// Takes what the engine hands the desktop for the link's scheme, so that
// nothing outside the probe opens it.
class DesktopCatcher : public QObject
{
    Q_OBJECT
public:
    QStringList opened;
public slots:
    void open(const QUrl &url) { opened << url.toString(); }
};

QString quoted(const QStringList &texts)
{
    return texts.isEmpty() ? QStringLiteral("nothing")
                           : QLatin1Char('"') + texts.join(QStringLiteral("\", \"")) + QLatin1Char('"');
}

} // namespace

Fact checkLoadGameLink(FactServer &server)
{
    Fact fact{QStringLiteral("A client://loadgame|... link is no valid URL to the engine; the page's navigate event "
                             "sees its raw text and can cancel it")};
    const QString link = QStringLiteral("client://loadgame|") + server.url(QStringLiteral("/link/game")).toString();
    // With "?listen" the page cancels every navigation its navigate event sees.
    server.serve(QStringLiteral("/link/page"),
                 htmlPage(QStringLiteral("link"), QStringLiteral(R"(<a id="go" href="%1">play</a><script>
window.factSeen = null;
if (window.navigation && location.search === '?listen')
  navigation.addEventListener('navigate', e => {
    window.factSeen = e.destination.url;
    window.factCancelable = e.cancelable;
    e.preventDefault();
  });
</script>)")
                                                      .arg(link)));
    server.serve(QStringLiteral("/link/game"), htmlPage(QStringLiteral("game"), QStringLiteral("game")));
    const QString click = QStringLiteral("document.getElementById('go').click()");

    DesktopCatcher desktop;
    QDesktopServices::setUrlHandler(QStringLiteral("client"), &desktop, "open");
    QWebEngineProfile profile; // off the record
    QWebEngineView view;
    auto *page = new RecordingPage(&profile, &view);
    view.setPage(page);
    view.resize(400, 300);
    view.show();
    const auto finish = [&](const QString &detail) {
        QDesktopServices::unsetUrlHandler(QStringLiteral("client"));
        fact.detail = detail;
        return fact;
    };

    // The link followed with no one in the page to stop it: what the engine makes of it.
    if (!loadAndWait(page, server.url(QStringLiteral("/link/page"))))
        return finish(QStringLiteral("the link's page did not load"));
    page->asked.clear();
    runScript(page, click);
    waitUntil([&] { return !page->asked.isEmpty() || !desktop.opened.isEmpty(); }, 5000);
    watchFor(2000);
    const QStringList engineAsked = page->asked;
    const QStringList handedOut = desktop.opened;

    // And with the page's navigate event cancelling it.
    const QUrl listening = server.url(QStringLiteral("/link/page?listen"));
    if (!loadAndWait(page, listening))
        return finish(QStringLiteral("the link's page did not load"));
    const bool hasNavigation = runScript(page, QStringLiteral("!!window.navigation")).value_or(false).toBool();
    page->asked.clear();
    desktop.opened.clear();
    runScript(page, click);
    QString seen;
    bool cancelable = false;
    if (hasNavigation) {
        waitUntil(
            [&] {
                seen = runScript(page, QStringLiteral("window.factSeen")).value_or(QVariant()).toString();
                return !seen.isEmpty();
            },
            10000);
        cancelable = runScript(page, QStringLiteral("window.factCancelable")).value_or(false).toBool();
    }
    watchFor(2000);
    const bool cancelled = page->asked.isEmpty() && desktop.opened.isEmpty() && page->url() == listening
                           && server.hits(QStringLiteral("/link/game")) == 0;

    const bool engineHasRawText = engineAsked.contains(link) || handedOut.contains(link);
    fact.verdict = holdsIf(!engineHasRawText && hasNavigation && seen == link && cancelled);
    return finish(QStringLiteral("link \"%1\": acceptNavigationRequest got %2, the desktop was handed %3; "
                                 "window.navigation %4; the navigate event saw %5 (cancelable: %6), and "
                                 "preventDefault() %7")
                      .arg(link, quoted(engineAsked), quoted(handedOut))
                      .arg(hasNavigation ? QStringLiteral("exists") : QStringLiteral("does not exist"))
                      .arg(seen.isEmpty() ? QStringLiteral("nothing") : QLatin1Char('"') + seen + QLatin1Char('"'))
                      .arg(cancelable ? QStringLiteral("yes") : QStringLiteral("no"))
                      .arg(cancelled ? QStringLiteral("cancelled it") : QStringLiteral("did not cancel it")));
}

#include "loadgamelink.moc"
