#include "browser/webbrowser.h"

#include "browser/addresspolicy.h"
#include "browser/browserpage.h"
#include "browser/browserprofile.h"
#include "browser/navigationbridge.h"
#include "browser/popupwindow.h"
#include "platform/processkill.h"

#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QWebEngineHttpRequest>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>
#include <algorithm>
#include <memory>
#include <utility>

namespace {

// How long a page may take to answer before it counts as stuck in its script.
constexpr int kHungPagePatience = 3000;
// The popups the program keeps open at once.
constexpr int kMostPopups = 4;

QString bridgeScriptSource(const QString &token, int pageId)
{
    QFile file(QStringLiteral(":/browser/bridge.js"));
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll())
        .replace(QLatin1String("@TOKEN@"), token)
        .replace(QLatin1String("@PAGE@"), QString::number(pageId));
}

} // namespace

WebBrowser::WebBrowser(BrowserProfile &profile, QWidget *parent)
    : QWidget(parent), m_profile(profile), m_bridge(profile.bridge()), m_view(new QWebEngineView(this))
{
    m_page = new BrowserPage(profile.profile(), this, this);
    m_pageId = m_bridge->attach(this);

    QWebEngineScript bridge;
    bridge.setName(QStringLiteral("veldmoor-bridge"));
    bridge.setInjectionPoint(QWebEngineScript::DocumentCreation);
    bridge.setWorldId(QWebEngineScript::ApplicationWorld);
    bridge.setRunsOnSubFrames(true);
    bridge.setSourceCode(bridgeScriptSource(m_bridge->token(), m_pageId));
    m_page->scripts().insert(bridge);

    m_view->setPage(m_page);
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    connect(m_page, &QWebEnginePage::loadStarted, this, &WebBrowser::handleLoadStarted);
    connect(m_page, &QWebEnginePage::loadFinished, this, &WebBrowser::handleLoadFinished);
    connect(m_page, &QWebEnginePage::titleChanged, this, &WebBrowser::TitleChange);
    connect(m_page, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int) { handleRendererGone(status); });
}

WebBrowser::~WebBrowser()
{
    if (m_bridge)
        m_bridge->detach(m_pageId);
    // The page goes before the view that shows it.
    m_view->setPage(nullptr);
    delete m_page;
}

QWebEnginePage *WebBrowser::page() const
{
    return m_page;
}

void WebBrowser::Navigate(const QString &url)
{
    Navigate(url, 0, QString(), QByteArray(), QString());
}

void WebBrowser::Navigate(const QString &url, int flags, const QString &targetFrameName, const QByteArray &postData,
                          const QString &headers)
{
    NavigationRequest request{url, true, flags, targetFrameName, postData, headers, false, NavigationSource::Program,
                              {}};
    raiseBeforeNavigate(request);
    if (request.Cancel)
        return;
    if (!ProgramMayLoad(url)) {
        qWarning().noquote() << QStringLiteral("Veldmoor: not loading an address of scheme %1.").arg(SchemeOf(url));
        return;
    }
    // Frames cannot be addressed from here: every request loads the top level.
    QWebEngineHttpRequest http(QUrl(url),
                               postData.isEmpty() ? QWebEngineHttpRequest::Get : QWebEngineHttpRequest::Post);
    if (!postData.isEmpty())
        http.setPostData(postData);
    for (const QString &line : headers.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon > 0)
            http.setHeader(line.left(colon).trimmed().toLatin1(), line.mid(colon + 1).trimmed().toLatin1());
    }
    m_blankRequested = url == QLatin1String("about:blank");
    if (m_blankRequested && m_lazyBlankPage && !m_engineLoaded) {
        m_blankWithoutProcess = true;
        QTimer::singleShot(0, this, &WebBrowser::completeLazyBlankPage);
        return;
    }
    m_engineLoaded = true;
    m_blankWithoutProcess = false;
    m_plainPage = postData.isEmpty() && headers.isEmpty();
    m_reloadAfresh = m_afreshRequested;
    // A blank page on its way is a few milliseconds from done. Loading over
    // the prepared one would leave its late events to be taken for this
    // page's; loading over a requested one would drop it and its completion
    // (the launcher writes its loading notice there) while a slow server
    // leaves the view empty.
    if (m_preparingEngine || (m_blankLoading && !m_blankRequested)) {
        m_afterBlankPage = http;
        return;
    }
    m_afterBlankPage.reset();
    m_blankLoading = m_blankRequested;
    m_page->load(http);
}

void WebBrowser::PrepareEngine()
{
    if (!m_blankWithoutProcess || m_engineLoaded)
        return;
    m_engineLoaded = true;
    m_preparingEngine = true;
    m_page->load(QUrl(QStringLiteral("about:blank")));
}

void WebBrowser::endPreparation()
{
    m_preparingEngine = false;
    loadAfterBlankPage();
}

void WebBrowser::loadAfterBlankPage()
{
    if (m_afterBlankPage)
        m_page->load(*std::exchange(m_afterBlankPage, std::nullopt));
}

// The scripts that the handlers just sent to the blank page (the loading
// notice) run before it is left: one that runs while the next page is on its
// way can stop that page's loading from ever ending.
void WebBrowser::loadAfterPageScripts()
{
    if (!m_afterBlankPage)
        return;
    m_page->runJavaScript(QStringLiteral("0"), QWebEngineScript::MainWorld,
                          [self = QPointer<WebBrowser>(this)](const QVariant &) {
                              if (self)
                                  self->loadAfterBlankPage();
                          });
}

// The same course as the engine's blank page, unless a real address came first.
void WebBrowser::completeLazyBlankPage()
{
    if (!m_blankWithoutProcess)
        return;
    handleLoadStarted();
    handleLoadFinished();
}

void WebBrowser::Stop()
{
    // The engine's stop also cancels a navigation that has not reached its
    // page yet. A requested blank page has nothing to load and ends the old
    // page's loading by replacing it; cancelling it would leave the old page
    // running out of sight.
    if (m_afterBlankPage)
        m_afterBlankPage.reset();
    else if (!m_blankRequested)
        m_page->triggerAction(QWebEnginePage::Stop);
}

QString WebBrowser::LocationURL() const
{
    if (m_blankWithoutProcess)
        return QStringLiteral("about:blank");
    return m_page->url().toString();
}

// The program asked for a blank page that the engine has not yet taken on:
// the page still shows the address it had before.
bool WebBrowser::blankPageNotBegun() const
{
    return m_blankRequested && m_page->url() != QUrl(QStringLiteral("about:blank"));
}

void WebBrowser::Discard()
{
    // A page discarded before its load has begun would keep the address it
    // had before.
    m_discardWhenLoaded = m_busy || blankPageNotBegun();
    // The engine discards only pages out of sight.
    if (!m_discardWhenLoaded && !m_page->isVisible())
        m_page->setLifecycleState(QWebEnginePage::LifecycleState::Discarded);
}

void WebBrowser::NavigateAfresh(const QString &url)
{
    // Only the engine's reload past its caches reaches the copies in memory,
    // and a reload repeats the request behind the page: the page must have
    // come from a plain request for this address.
    if (m_plainPage && !m_busy && LocationURL() == url) {
        NavigationRequest request{url, true, 0, QString(), QByteArray(), QString(), false, NavigationSource::Program,
                                  {}};
        raiseBeforeNavigate(request);
        if (!request.Cancel)
            m_page->triggerAction(QWebEnginePage::ReloadAndBypassCache);
        return;
    }
    // Otherwise the plain request first, then its reload.
    m_afreshRequested = true;
    Navigate(url);
    m_afreshRequested = false;
}

void WebBrowser::SetBrowserVisible(bool visible)
{
    m_browserVisible = visible;
    m_view->setVisible(visible);
}

void WebBrowser::RunScript(const QString &script)
{
    if (HasDocument())
        runProgramsScript(script, QWebEngineScript::MainWorld, {});
}

void WebBrowser::RunProgramScript(const QString &script, const std::function<void(const QVariant &)> &done)
{
    runProgramsScript(script, QWebEngineScript::ApplicationWorld, done);
}

// A window the program's script opens is the player's, who asked the program
// for it: it needs no click in the page. The engine hears of the window
// before the script's result comes back.
void WebBrowser::runProgramsScript(const QString &script, quint32 world,
                                   const std::function<void(const QVariant &)> &done)
{
    ++m_programScripts;
    m_page->runJavaScript(script, world, [self = QPointer<WebBrowser>(this), done](const QVariant &result) {
        if (self)
            self->m_programScripts = std::max(0, self->m_programScripts - 1);
        if (done)
            done(result);
    });
}

void WebBrowser::NavigateOrRevive(const QString &url, bool afresh)
{
    // The engine cannot stop a page's script or replace its process; the
    // process's end is what brings such a page back.
    const auto settled = std::make_shared<bool>(false);
    QPointer<WebBrowser> self(this);
    const auto load = [self, url, afresh] {
        if (!self)
            return;
        if (afresh)
            self->NavigateAfresh(url);
        else
            self->Navigate(url);
    };
    m_page->runJavaScript(QStringLiteral("0"), QWebEngineScript::ApplicationWorld, [settled, load](const QVariant &) {
        if (!std::exchange(*settled, true))
            load();
    });
    QTimer::singleShot(kHungPagePatience, this, [this, settled, load] {
        if (std::exchange(*settled, true))
            return;
        if (const qint64 renderer = m_page->renderProcessPid(); renderer > 0)
            KillProcess(renderer);
        else
            load();
    });
}

void WebBrowser::raiseBeforeNavigate(NavigationRequest &request)
{
    emit BeforeNavigate2(request);
}

QByteArray WebBrowser::frameReport(const QJsonObject &report)
{
    if (m_preparingEngine)
        return QByteArrayLiteral("ok");
    const QString kind = report.value(QLatin1String("kind")).toString();
    const bool topLevel = report.value(QLatin1String("top")).toBool();
    const QString url = report.value(QLatin1String("url")).toString();
    if (kind == QLatin1String("navigate")) {
        NavigationRequest request;
        request.Url = url;
        request.TopLevel = topLevel;
        request.TargetFrameName = report.value(QLatin1String("frame")).toString();
        // The frame script reports the navigations its own document and
        // documents of its origin start.
        request.Source = NavigationSource::Page;
        request.SourceOrigin = QUrl(report.value(QLatin1String("origin")).toString());
        if (report.value(QLatin1String("method")).toString() == QLatin1String("POST")) {
            request.PostData = report.value(QLatin1String("body")).toString().toUtf8();
            request.Headers
                = QStringLiteral("Content-Type: %1\r\n").arg(report.value(QLatin1String("type")).toString());
        }
        raiseBeforeNavigate(request);
        const bool cancel = request.Cancel || !PageMayOpen(QUrl(url), topLevel);
        m_announced.announce(QUrl(url), cancel, QDateTime::currentMSecsSinceEpoch());
        return cancel ? QByteArrayLiteral("cancel") : QByteArrayLiteral("go");
    }
    if (kind == QLatin1String("committed"))
        commitDocument(topLevel, url);
    else if (kind == QLatin1String("loaded") && !topLevel)
        emit DocumentComplete(false, url);
    return QByteArrayLiteral("ok");
}

void WebBrowser::topLevelRequestSent()
{
    // The page process the engine was started with only loads a blank page.
    if (m_preparingEngine)
        return;
    // A watch may be dropped by whoever hears from the one before it.
    const QList<RequestWatch *> watches = m_requestWatches;
    for (RequestWatch *watch : watches)
        if (m_requestWatches.contains(watch))
            emit watch->Sent();
}

std::unique_ptr<RequestWatch> WebBrowser::WatchRequests()
{
    auto watch = std::make_unique<RequestWatch>();
    m_requestWatches.append(watch.get());
    connect(watch.get(), &QObject::destroyed, this, [this, gone = watch.get()] {
        m_requestWatches.removeOne(gone);
        m_page->watchTopLevelRequests(!m_requestWatches.isEmpty());
    });
    m_page->watchTopLevelRequests(true);
    return watch;
}

bool WebBrowser::acceptNavigation(const QUrl &url, int type, bool isMainFrame)
{
    // The program's own loads announced themselves in Navigate.
    if (type == QWebEnginePage::NavigationTypeTyped)
        return true;
    // Whatever else the page does, its server's redirects included, stays
    // on the web.
    if (!PageMayOpen(url, isMainFrame)) {
        qWarning().noquote() << QStringLiteral("Veldmoor: a page's navigation to an address of scheme %1 was refused.")
                                    .arg(SchemeOf(url.toString()));
        return false;
    }
    // Reloads raise nothing.
    if (type == QWebEnginePage::NavigationTypeReload)
        return true;
    // The page's own requests may carry what a reload would send again.
    if (isMainFrame && type != QWebEnginePage::NavigationTypeRedirect)
        m_plainPage = false;

    if (const std::optional<bool> announced = m_announced.take(url, QDateTime::currentMSecsSinceEpoch()))
        return *announced;
    // A server redirect continues a navigation that was already announced.
    if (type == QWebEnginePage::NavigationTypeRedirect)
        return true;
    if (!url.isValid() || url.isEmpty())
        return false;
    NavigationRequest request;
    request.Url = url.toString();
    request.TopLevel = isMainFrame;
    request.Source = NavigationSource::Other;
    raiseBeforeNavigate(request);
    return !request.Cancel;
}

QWebEnginePage *WebBrowser::createPopup(bool userInitiated, const QRect &geometry)
{
    if (!userInitiated && m_programScripts == 0) {
        // Once a document: a page may try in a loop.
        if (!std::exchange(m_popupRefusalSaid, true))
            qWarning("Popups refused to %s: opened without the player's click", qPrintable(LocationURL()));
        return nullptr;
    }
    if (PopupWindow::openCount() >= kMostPopups) {
        qWarning("Popup refused to %s: %d popups are open", qPrintable(LocationURL()), kMostPopups);
        return nullptr;
    }
    auto *browser = new WebBrowser(m_profile);
    auto *popup = new PopupWindow(window(), browser, browser->m_page, geometry);
    popup->show();
    emit PopupOpened(browser);
    return browser->page();
}

void WebBrowser::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_view->setGeometry(rect());
    if (m_restartNotice)
        m_restartNotice->setGeometry(rect());
}

void WebBrowser::handleLoadStarted()
{
    if (m_preparingEngine)
        return;
    m_busy = true;
    m_readyState = 1;
    m_committedSinceStart = false;
    emit DownloadBegin();
}

void WebBrowser::commitDocument(bool topLevel, const QString &url)
{
    if (topLevel) {
        m_page->documentReplaced();
        m_popupRefusalSaid = false;
        if (url.startsWith(QLatin1String("about:blank")))
            m_blankRequested = false;
        m_committedSinceStart = true;
        m_hadDocument = true;
        if (m_readyState < 3)
            m_readyState = 3;
    }
    emit NavigateComplete2(topLevel, url);
}

// The page's process died (killed, out of memory, crashed): say so and load
// the same page again, so a player is not left in front of a dead page.
void WebBrowser::handleRendererGone(int status)
{
    if (m_preparingEngine) {
        endPreparation();
        return;
    }
    // Scripts of the program the page was running give no answer now.
    m_programScripts = 0;
    if (status == QWebEnginePage::NormalTerminationStatus)
        return;
    qWarning().noquote() << QStringLiteral("Veldmoor: the page process of %1 ended (status %2); reloading.")
                                .arg(LocationURL())
                                .arg(status);
    if (!m_restartNotice) {
        m_restartNotice = new QLabel(QStringLiteral("页面正在重新加载……"), this);
        m_restartNotice->setAlignment(Qt::AlignCenter);
        m_restartNotice->setStyleSheet(QStringLiteral("background:#0e0905;color:#cccccc;font-size:16px;"));
    }
    m_restartNotice->setGeometry(rect());
    m_restartNotice->show();
    m_restartNotice->raise();
    m_busy = false;
    // Reload from the event loop: the engine is still tearing the old process down.
    QTimer::singleShot(0, this, [this] { m_page->triggerAction(QWebEnginePage::Reload); });
}

void WebBrowser::handleLoadFinished()
{
    if (m_preparingEngine) {
        endPreparation();
        return;
    }
    // A blank page asked for while the page was still loading and cancelling
    // a navigation of its own can be dropped by the engine, which then ends
    // the old page's loading in place: ask again, as this completion is not
    // the one the program waits for.
    if (m_blankLoading && blankPageNotBegun()) {
        m_page->load(QUrl(QStringLiteral("about:blank")));
        return;
    }
    if (m_restartNotice && m_restartNotice->isVisible()) {
        m_restartNotice->hide();
        qInfo().noquote() << QStringLiteral("Veldmoor: %1 is back after its page process ended.").arg(LocationURL());
    }
    // Pages where the frame script does not run (the engine's error pages)
    // still complete their navigation.
    if (!m_committedSinceStart)
        commitDocument(true, LocationURL());
    m_busy = false;
    m_readyState = 4;
    // What the handlers below navigate to goes ahead of a waiting address.
    const bool blankPageDone = std::exchange(m_blankLoading, false);
    const bool reloadAfresh = std::exchange(m_reloadAfresh, false);
    emit DownloadComplete();
    emit DocumentComplete(true, LocationURL());
    if (blankPageDone)
        loadAfterPageScripts();
    else if (reloadAfresh && !m_busy)
        m_page->triggerAction(QWebEnginePage::ReloadAndBypassCache);
    if (m_discardWhenLoaded)
        Discard();
}
