// Facts: a page's request interceptor names who started a top-level navigation and can end it cleanly; with the
// link scheme made known, load-game links reach it from frames and redirects; service workers bypass it.
#include "tools/enginefacts/checks.h"
#include "tools/enginefacts/childrun.h"
#include "tools/enginefacts/factserver.h"
#include "tools/enginefacts/waiting.h"

#include <QApplication>
#include <QMouseEvent>
#include <QThread>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>
#include <algorithm>

namespace {

const QUrl kRefused(QStringLiteral("http://refused.probe.invalid/"));

// Notes each top-level request, and ends those it is told to by sending
// them to an address the page then refuses to follow.
class Interceptor : public QWebEngineUrlRequestInterceptor
{
public:
    QStringList seen; // "initiator url|invalid" per top-level request
    bool onUiThread = true;
    QString refuse;     // a path whose requests end
    bool block = false; // end them by blocking instead

    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        if (info.resourceType() != QWebEngineUrlRequestInfo::ResourceTypeMainFrame)
            return;
        onUiThread = onUiThread && QThread::currentThread() == qApp->thread();
        const QUrl url = info.requestUrl();
        seen << info.initiator().toString() + QLatin1Char(' ')
                    + (url.isValid() ? url.path()
                                     : QStringLiteral("invalid:") + url.path() + QLatin1Char('?') + url.query());
        if (url.scheme() == QLatin1String("client") || (!refuse.isEmpty() && url.path() == refuse)) {
            if (block)
                info.block(true);
            else
                info.redirect(kRefused);
        }
    }
};

// Refuses service workers' scripts, as the profile's interceptor.
class NoServiceWorkers : public QWebEngineUrlRequestInterceptor
{
public:
    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        if (info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeServiceWorker)
            info.block(true);
    }
};

class RefusingPage : public QWebEnginePage
{
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool) override { return url != kRefused; }
};

class NeverCalled : public QWebEngineUrlSchemeHandler
{
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void requestStarted(QWebEngineUrlRequestJob *job) override { job->fail(QWebEngineUrlRequestJob::RequestAborted); }
};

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

// A view of 400×300 on screen showing a refusing page of `profile`, each of
// its requests seen by `interceptor`; the page goes with the view.
struct InterceptedView {
    QWebEngineView view;
    RefusingPage *page;

    InterceptedView(QWebEngineProfile &profile, Interceptor &interceptor) : page(new RefusingPage(&profile, &view))
    {
        page->setUrlRequestInterceptor(&interceptor);
        view.setPage(page);
        view.resize(400, 300);
        view.show();
    }
};

struct Run {
    QStringList seen;
    QString finalPath;
    QString title;
};

// The top page on 127.0.0.1 frames a page on localhost whose click sends the
// top page to `target`, or (without a frame) sends itself there.
Run navigate(FactServer &server, Interceptor &interceptor, const QString &target, bool byFrame)
{
    QWebEngineProfile profile;
    profile.installUrlSchemeHandler("client", new NeverCalled(&profile));
    InterceptedView shown(profile, interceptor);
    QWebEnginePage *page = shown.page;
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(target));
    QUrl frame = server.url(QStringLiteral("/initiator/frame#") + encoded);
    frame.setHost(QStringLiteral("localhost"));
    const QUrl top = byFrame ? server.url(QStringLiteral("/initiator/top?")
                                          + QString::fromLatin1(QUrl::toPercentEncoding(frame.toString())))
                             : server.url(QStringLiteral("/initiator/self#") + encoded);
    if (!loadAndWait(page, top))
        return {};
    interceptor.seen.clear();
    for (int attempt = 0; attempt < 5 && interceptor.seen.isEmpty(); ++attempt) {
        if (byFrame)
            click(shown.view);
        waitUntil([&] { return !interceptor.seen.isEmpty(); }, 1000);
    }
    watchFor(1500);
    return {interceptor.seen, page->url().path(), page->title()};
}

// The framed page on localhost registers a service worker that answers its
// "/initiator/fake" page, then its click sends the top page there: whether a
// top-level request of it reached the page's interceptor, and where the page is.
Run workerAnswers(FactServer &server, bool blockWorkers)
{
    QWebEngineProfile profile;
    NoServiceWorkers noWorkers;
    if (blockWorkers)
        profile.setUrlRequestInterceptor(&noWorkers);
    Interceptor interceptor;
    InterceptedView shown(profile, interceptor);
    QWebEnginePage *page = shown.page;
    QUrl frame = server.url(QStringLiteral("/initiator/worker-frame"));
    frame.setHost(QStringLiteral("localhost"));
    const int registered = server.hits(QStringLiteral("/initiator/worker-ready"));
    if (!loadAndWait(page, server.url(QStringLiteral("/initiator/top?")
                                      + QString::fromLatin1(QUrl::toPercentEncoding(frame.toString())))))
        return {};
    waitUntil([&] { return server.hits(QStringLiteral("/initiator/worker-ready")) > registered; }, 5000);
    interceptor.seen.clear();
    for (int attempt = 0; attempt < 5 && !page->url().path().endsWith(QLatin1String("/fake")); ++attempt) {
        click(shown.view);
        waitUntil([&] { return page->url().path().endsWith(QLatin1String("/fake")); }, 1000);
    }
    watchFor(500);
    return {interceptor.seen, page->url().path(), page->title()};
}

} // namespace

int runInitiatorChild()
{
    FactServer server;
    server.serve(QStringLiteral("/initiator/top"),
                 htmlPage(QStringLiteral("top"), QStringLiteral("<style>body{margin:0}iframe{border:0;width:100vw;"
                                                                "height:100vh}</style><script>document.write("
                                                                "'<iframe src=\"'+decodeURIComponent(location.search"
                                                                ".slice(1))+'\"></iframe>')</script>")));
    server.serve(QStringLiteral("/initiator/frame"),
                 htmlPage(QStringLiteral("frame"), QStringLiteral("<style>body{margin:0}a{display:block;width:100vw;"
                                                                  "height:100vh}</style><a href='#' onclick=\"top."
                                                                  "location.href=decodeURIComponent(location.hash."
                                                                  "slice(1));return false\">go</a>")));
    server.serve(QStringLiteral("/initiator/self"),
                 htmlPage(QStringLiteral("self"), QStringLiteral("<script>setTimeout(()=>location.href=decodeURI"
                                                                 "Component(location.hash.slice(1)),200)</script>")));
    server.serve(QStringLiteral("/initiator/next"), htmlPage(QStringLiteral("next"), QStringLiteral("next")));
    const QString link = QStringLiteral("client://loadgame|") + server.url(QStringLiteral("/game?server=1")).toString();
    server.serve(QStringLiteral("/initiator/redirect"), {"text/html", "", {{"Location", link.toUtf8()}}, "302 Found"});
    const QString next = server.url(QStringLiteral("/initiator/next")).toString();
    server.serve(QStringLiteral("/initiator/worker-frame"),
                 htmlPage(QStringLiteral("frame"),
                          QStringLiteral("<style>body{margin:0}a{display:block;width:100vw;height:100vh}</style>"
                                         "<a href='#' onclick=\"top.location.href='/initiator/fake';return false\">"
                                         "go</a><script>navigator.serviceWorker.register('/initiator/worker.js');"
                                         "navigator.serviceWorker.ready.then(() => fetch('/initiator/worker-ready'))"
                                         "</script>")));
    server.serve(QStringLiteral("/initiator/worker.js"),
                 {"text/javascript",
                  "self.addEventListener('install', e => self.skipWaiting());"
                  "self.addEventListener('activate', e => e.waitUntil(clients.claim()));"
                  "self.addEventListener('fetch', e => { if (e.request.url.endsWith('/fake')) e.respondWith("
                  "new Response('<title>worker</title>', {headers: {'Content-Type': 'text/html'}})) });",
                  {}});
    server.serve(QStringLiteral("/initiator/worker-ready"), htmlPage(QString(), QString()));
    server.serve(QStringLiteral("/initiator/fake"), htmlPage(QStringLiteral("server"), QString()));

    Interceptor interceptor;
    const Run followed = navigate(server, interceptor, next, true);
    interceptor.refuse = QStringLiteral("/initiator/next");
    const Run refused = navigate(server, interceptor, next, true);
    interceptor.block = true;
    const Run blocked = navigate(server, interceptor, next, true);
    interceptor.block = false;
    interceptor.refuse.clear();
    const Run frameLink = navigate(server, interceptor, link, true);
    const Run redirectLink
        = navigate(server, interceptor, server.url(QStringLiteral("/initiator/redirect")).toString(), false);
    const QString frameOrigin = QStringLiteral("http://localhost:%1").arg(server.url({}).port());
    const bool named = followed.seen.value(0).startsWith(frameOrigin) && interceptor.onUiThread;
    const bool endsClean
        = refused.finalPath == QLatin1String("/initiator/top") && blocked.finalPath == QLatin1String("/initiator/next");
    const auto linkSeen = [](const Run &run) {
        return std::any_of(run.seen.begin(), run.seen.end(), [](const QString &s) {
            return s.contains(QLatin1String("invalid://")) && s.contains(QLatin1String("/game?server=1"));
        });
    };
    const Run worker = workerAnswers(server, false);
    const Run noWorker = workerAnswers(server, true);
    const auto fakeRequested = [](const Run &run) {
        return std::any_of(run.seen.begin(), run.seen.end(),
                           [](const QString &s) { return s.endsWith(QLatin1String("/initiator/fake")); });
    };
    const bool workerUnseen = worker.title == QLatin1String("worker") && !fakeRequested(worker)
                              && noWorker.title == QLatin1String("server") && fakeRequested(noWorker);
    printChildResult(QStringLiteral("%1 %2 %3 %4|%5|%6|%7|%8|%9")
                         .arg(named ? 1 : 0)
                         .arg(endsClean ? 1 : 0)
                         .arg(linkSeen(frameLink) && linkSeen(redirectLink) ? 1 : 0)
                         .arg(workerUnseen ? 1 : 0)
                         .arg(followed.seen.join(QLatin1String(", ")), refused.finalPath, blocked.finalPath,
                              (frameLink.seen + redirectLink.seen).join(QLatin1String(", ")),
                              QStringLiteral("with the worker: page \"%1\", %2 top-level requests seen; its script "
                                             "blocked: page \"%3\", %4")
                                  .arg(worker.title)
                                  .arg(worker.seen.size())
                                  .arg(noWorker.title, noWorker.seen.join(QLatin1String(", ")))));
    return 0;
}

void registerInitiatorChildScheme()
{
    QWebEngineUrlScheme scheme("client");
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    QWebEngineUrlScheme::registerScheme(scheme);
}

QList<Fact> checkInitiator()
{
    Fact named{
        QStringLiteral("A page's request interceptor, on the user-interface thread, names the origin of the "
                       "frame that sends the top page on; its request sent to an address acceptNavigationRequest "
                       "refuses ends the navigation with the page kept, a blocked one shows an error page")};
    Fact links{
        QStringLiteral("With the scheme \"client\" registered and a handler installed, a frame's script and a "
                       "server's redirect to a load-game link reach the interceptor, as an address Qt cannot parse "
                       "(its path and query kept)")};
    const ChildRun child = runChild(kInitiatorChild, QProcessEnvironment::systemEnvironment(), 120000);
    const QStringList parts = child.result.split(QLatin1Char('|'));
    Fact workers{QStringLiteral("A service worker answers a top-level navigation of its scope with no request the "
                                "page's interceptor sees; only the profile's interceptor sees a worker's script, and "
                                "blocking it keeps the worker from registering")};
    const QStringList flags = parts.value(0).split(QLatin1Char(' '));
    if (!child.ended || flags.size() < 4) {
        named.detail = links.detail = workers.detail
            = QStringLiteral("the child gave no answer (%1)")
                  .arg(child.crashed ? QStringLiteral("it crashed") : QStringLiteral("no result"));
        return {named, links, workers};
    }
    named.verdict = holdsIf(flags[0] == QLatin1String("1") && flags[1] == QLatin1String("1"));
    named.detail = QStringLiteral("initiator and path seen: %1; refused: the page at %2; blocked: at %3")
                       .arg(parts.value(1), parts.value(2), parts.value(3));
    links.verdict = holdsIf(flags[2] == QLatin1String("1"));
    links.detail = QStringLiteral("initiator and path seen: %1").arg(parts.value(4));
    workers.verdict = holdsIf(flags[3] == QLatin1String("1"));
    workers.detail = parts.value(5);
    return {named, links, workers};
}
