// Fact: a frame of another origin sends the top page on unseen by the top page's navigate event, and a load-game link
// unseen by anyone.
#include "tools/enginefacts/checks.h"
#include "tools/enginefacts/factserver.h"
#include "tools/enginefacts/waiting.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <algorithm>

namespace {

// Records the navigations the engine asks about and keeps the top page where it is.
class RecordingPage : public QWebEnginePage
{
public:
    using QWebEnginePage::QWebEnginePage;
    QStringList asked; // of the top page

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame) override
    {
        if (!isMainFrame)
            return true;
        asked << (url.isValid() ? url.toString() : QStringLiteral("(an address that does not parse)"));
        return asked.size() == 1; // the top page itself
    }
};

// The player's click in the middle of the view, where the frame is.
void click(QWebEngineView &view)
{
    QWidget *surface = view.focusProxy();
    const QPointF at = surface->rect().center();
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, surface->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(surface, &event);
    }
}

struct Seen {
    QStringList asked;
    QString navigateEvents;
};

// The top page on 127.0.0.1 holds a frame on localhost whose click sends the
// top page to `target`.
Seen frameSendsTop(FactServer &server, const QString &target)
{
    RecordingPage *page = nullptr;
    QWebEngineProfile profile; // off the record
    QWebEngineView view;
    page = new RecordingPage(&profile, &view);
    view.setPage(page);
    view.resize(400, 300);
    view.show();
    QUrl frame = server.url(QStringLiteral("/framenav/frame"));
    frame.setHost(QStringLiteral("localhost"));
    if (!loadAndWait(page, server.url(QStringLiteral("/framenav/top?") + frame.toString(QUrl::FullyEncoded)
                                      + QLatin1Char('#') + QString::fromLatin1(QUrl::toPercentEncoding(target)))))
        return {};
    const int before = int(page->asked.size());
    for (int attempt = 0; attempt < 5 && page->asked.size() == before; ++attempt) {
        click(view);
        waitUntil([&] { return page->asked.size() > before; }, 1000);
    }
    watchFor(1000);
    return {page->asked.mid(before), runScript(page, QStringLiteral("window.factSeen.join(' ')"))
                                         .value_or(QStringLiteral("(no answer)"))
                                         .toString()};
}

} // namespace

Fact checkFrameNavigation(FactServer &server)
{
    Fact fact{QStringLiteral("A frame of another origin sends the top page on unseen by the top page's navigate "
                             "event; to a load-game link, unseen by the program")};
    // The top page frames the address in its query and passes its fragment on.
    server.serve(QStringLiteral("/framenav/top"),
                 htmlPage(QStringLiteral("top"), QStringLiteral(R"(<style>body{margin:0}iframe{border:0;width:100vw;
height:100vh}</style><script>window.factSeen = [];
navigation.addEventListener('navigate', e => factSeen.push(e.destination.url));
document.write('<iframe src="' + decodeURIComponent(location.search.slice(1)) + location.hash + '"></iframe>');
</script>)")));
    server.serve(QStringLiteral("/framenav/frame"),
                 htmlPage(QStringLiteral("frame"), QStringLiteral(R"(<style>body{margin:0}a{display:block;
width:100vw;height:100vh}</style><a href="#" onclick="top.location.href =
decodeURIComponent(location.hash.slice(1)); return false">go</a>)")));
    server.serve(QStringLiteral("/framenav/next"), htmlPage(QStringLiteral("next"), QStringLiteral("next")));
    const QString next = server.url(QStringLiteral("/framenav/next")).toString();
    const QString link = QStringLiteral("client://loadgame|") + server.url(QStringLiteral("/framenav/next")).toString();

    const Seen web = frameSendsTop(server, next);
    const Seen loadGame = frameSendsTop(server, link);
    const bool linkSeen
        = std::any_of(loadGame.asked.begin(), loadGame.asked.end(), [&](const QString &a) { return a.contains(link); })
          || loadGame.navigateEvents.contains(QStringLiteral("loadgame"));
    fact.verdict = web.asked.isEmpty() ? Fact::Verdict::CouldNotCheck
                                       : holdsIf(web.asked == QStringList{next} && web.navigateEvents.isEmpty()
                                                 && !linkSeen && server.hits(QStringLiteral("/framenav/next")) == 0);
    fact.detail = QStringLiteral("to a web address: acceptNavigationRequest got \"%1\", the top page's navigate "
                                 "event saw \"%2\"; to a load-game link: acceptNavigationRequest got \"%3\", the "
                                 "navigate event saw \"%4\"")
                      .arg(web.asked.join(QStringLiteral("\", \"")), web.navigateEvents,
                           loadGame.asked.join(QStringLiteral("\", \"")), loadGame.navigateEvents);
    return fact;
}
