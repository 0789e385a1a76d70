#include "browser/webbrowser.h"

#include "browser/addresspolicy.h"
#include "browser/browserpage.h"
#include "browser/browserprofile.h"
#include "browser/downloadbar.h"
#include "browser/downloadprompt.h"
#include "browser/hungpage.h"
#include "browser/navigationbridge.h"
#include "browser/navigationforms.h"
#include "browser/pageretry.h"
#include "browser/popupbar.h"
#include "browser/popupwindow.h"
#include "browser/restartnotice.h"
#include "platform/programlog.h"

#include <QDateTime>
#include <QDebug>
#include <QFileInfo>
#include <QJsonObject>
#include <QPointer>
#include <QTimer>
#include <QWebEngineDownloadRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>
#include <utility>

WebBrowser::WebBrowser(BrowserProfile &profile, QWidget *parent)
    : QWidget(parent), m_profile(profile), m_bridge(profile.bridge()), m_view(new QWebEngineView(this)),
      m_page(new BrowserPage(profile.profile(), &m_events, this)),
      m_retry(new PageRetry(
          this, [this](const QUrl &failed, bool unanswered) { sendAgain(failed, unanswered); }, [this] { Stop(); })),
      m_navigations([this](NavigationRequest &request) { emit BeforeNavigate2(request); },
                    // The page's own requests may carry what a reload would send again.
                    [this] {
                        m_sequence.pageNavigated();
                        m_loads.pageNavigated();
                    }),
      m_loads(
          m_page, this, [this] { completeLazyBlankPage(); }, [this] { m_loads.perform(m_sequence.scriptsRan()); })
{
    m_events.frameReport = [this](const QJsonObject &report) { return answerFrameReport(report); };
    m_events.acceptNavigation
        = [this](const QUrl &url, int type, bool isMainFrame) { return acceptsNavigation(url, type, isMainFrame); };
    m_events.createPopup = [this](bool userInitiated, const QUrl &url, const QRect &geometry) {
        return openPopup(userInitiated, url, geometry);
    };
    m_events.topLevelRequestSent = [this] { hearTopLevelRequest(); };
    m_events.judgeTopLevelRequest
        = [this](const QString &address, int type, const QUrl &initiator, const QByteArray &postData,
                 const QString &headers) { return judgeTopLevelRequest(address, type, initiator, postData, headers); };
    m_pageId = m_bridge->attach(&m_events);
    m_page->scripts().insert(m_bridge->frameScript(m_pageId));

    m_view->setPage(m_page);
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    connect(m_page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo &info) {
        if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
            m_retry->loadStarted();
            handleLoadStarted();
            return;
        }
        m_navigations.topLevelSettled();
        m_retry->loadEnded(info, m_page->sentForm());
        const bool reachedNoServer = m_retry->showsFailure();
        if (const std::optional<QString> title = std::exchange(m_heldTitle, std::nullopt); title && !reachedNoServer)
            emit TitleChange(*title);
        handleLoadFinished(reachedNoServer);
    });
    // The engine's error page gives its title before its load is known to
    // have failed: a title that comes during a load waits for the load's end,
    // and goes when the load found no server. A prepared page's comes at its end too.
    connect(m_page, &QWebEnginePage::titleChanged, this, [this](const QString &title) {
        if (m_sequence.busy() || m_sequence.preparing())
            m_heldTitle = title;
        else
            emit TitleChange(title);
    });
    // A new document of the top page ends the navigation that brought it.
    connect(m_page, &QWebEnginePage::urlChanged, this, [this] { m_navigations.topLevelSettled(); });
    connect(profile.profile(), &QWebEngineProfile::downloadRequested, this,
            [this](QWebEngineDownloadRequest *download) {
                // The profile took the program's own.
                if (download->state() == QWebEngineDownloadRequest::DownloadRequested)
                    takeDownload(download);
            });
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
    navigate(url, flags, targetFrameName, postData, headers, false);
}

void WebBrowser::navigate(const QString &url, int flags, const QString &targetFrameName, const QByteArray &postData,
                          const QString &headers, bool afresh)
{
    if (deferredWhileJudging([=, this] { navigate(url, flags, targetFrameName, postData, headers, afresh); }))
        return;
    if (!m_navigations.programAsks(url, flags, targetFrameName, postData, headers))
        return;
    if (!programMayLoad(url)) {
        qWarning().noquote() << QStringLiteral("Veldmoor: not loading an address of scheme %1.").arg(schemeOf(url));
        return;
    }
    // Frames cannot be addressed from here: every request loads the top level.
    m_loads.load(
        httpRequestFor(url, postData, headers),
        m_sequence.navigate(url == QLatin1String("about:blank"), postData.isEmpty() && headers.isEmpty(), afresh));
}

void WebBrowser::judgeTopLevelNavigations()
{
    m_navigations.judgeTopLevel();
    m_page->judgeTopLevelRequests();
}

bool WebBrowser::judgeTopLevelRequest(const QString &address, int type, const QUrl &initiator,
                                      const QByteArray &postData, const QString &headers)
{
    // The program's own download, for the player: no document of the page's
    // started it. (The engine ends the program when a download's request is
    // sent elsewhere.)
    if (initiator.isEmpty() && m_downloads.takeProgramRequest(QUrl(address)))
        return true;
    m_judging = true;
    const bool goes = m_navigations.judge(address, type, initiator, postData, headers);
    m_judging = false;
    return goes;
}

// A load started while the engine waits in its request's judgement would
// replace the navigation under judgement before the engine has its answer.
bool WebBrowser::deferredWhileJudging(const std::function<void()> &step)
{
    if (!m_judging)
        return false;
    QTimer::singleShot(0, this, step);
    return true;
}

void WebBrowser::prepareEngine()
{
    m_loads.perform(m_sequence.prepareEngine());
}

// The same course as the engine's blank page, unless a real address came first.
void WebBrowser::completeLazyBlankPage()
{
    if (!m_sequence.blankStandsIn())
        return;
    handleLoadStarted();
    handleLoadFinished();
}

void WebBrowser::Stop()
{
    if (deferredWhileJudging([this] { Stop(); }))
        return;
    m_loads.perform(m_sequence.stop());
}

QString WebBrowser::LocationURL() const
{
    if (m_sequence.blankStandsIn())
        return QStringLiteral("about:blank");
    return m_page->url().toString();
}

void WebBrowser::discard()
{
    m_loads.perform(m_sequence.discard(m_loads.engineShowsBlank()));
}

void WebBrowser::navigateAfresh(const QString &url)
{
    // A reload repeats the request behind the page: the page must have come
    // from a plain request for this address.
    if (m_sequence.reloadsInPlace(LocationURL() == url)) {
        if (m_navigations.programAsks(url, 0, QString(), QByteArray(), QString()))
            m_loads.perform(LoadSequence::Action::ReloadBypassingCache);
        return;
    }
    // Otherwise the plain request first, then its reload.
    navigate(url, 0, QString(), QByteArray(), QString(), true);
}

bool WebBrowser::showsFailure() const
{
    return m_retry->showsFailure();
}

void WebBrowser::tryFailedLoadAgain()
{
    m_retry->playerAsks();
}

// The failed load again as it was sent: the program's own request as it asked
// for it (a reload need not keep its headers), the page's own as the engine
// holds it. A load stopped for want of an answer left the engine nothing to
// repeat: a plain one is asked for anew.
void WebBrowser::sendAgain(const QUrl &failed, bool unanswered)
{
    if (m_loads.sendAgain())
        return;
    if (unanswered && !m_page->sentForm())
        m_page->load(failed);
    else
        m_page->triggerAction(QWebEnginePage::Reload);
}

void WebBrowser::setBrowserVisible(bool visible)
{
    m_browserVisible = visible;
    m_view->setVisible(visible);
}

void WebBrowser::runScript(const QString &script)
{
    if (hasDocument())
        m_page->runJavaScript(script, QWebEngineScript::MainWorld);
}

void WebBrowser::runProgramScript(const QString &script, const std::function<void(const QVariant &)> &done)
{
    m_page->runJavaScript(script, QWebEngineScript::ApplicationWorld, done);
}

void WebBrowser::openProgramWindow(const QUrl &url, const QString &script)
{
    m_popups.programOpens(url, QDateTime::currentMSecsSinceEpoch());
    runProgramScript(script);
}

void WebBrowser::navigateOrRevive(const QString &url, bool afresh)
{
    loadOrRevive(m_page, [self = QPointer<WebBrowser>(this), url, afresh] {
        if (!self)
            return;
        if (afresh)
            self->navigateAfresh(url);
        else
            self->Navigate(url);
    });
}

QByteArray WebBrowser::answerFrameReport(const QJsonObject &report)
{
    if (m_sequence.preparing())
        return QByteArrayLiteral("ok");
    const QString kind = report.value(QLatin1String("kind")).toString();
    const bool topLevel = report.value(QLatin1String("top")).toBool();
    const QString url = report.value(QLatin1String("url")).toString();
    // Any navigation may end in a download.
    if (kind == QLatin1String("navigate") || kind == QLatin1String("download"))
        m_downloads.navigates(QUrl(url), report.value(QLatin1String("click")).toBool());
    if (kind == QLatin1String("navigate"))
        return m_navigations.reported(report) ? QByteArrayLiteral("cancel") : QByteArrayLiteral("go");
    // The top page's commit is reported once its load has ended.
    if (kind == QLatin1String("committed")) {
        m_downloads.documentArrived(QUrl(url));
        if (topLevel)
            m_retry->answered();
        else
            commitDocument(false, url);
    } else if (kind == QLatin1String("loaded") && !topLevel)
        emit DocumentComplete(false, url);
    return QByteArrayLiteral("ok");
}

void WebBrowser::hearTopLevelRequest()
{
    // The page process the engine was started with only loads a blank page.
    if (m_sequence.preparing())
        return;
    // A watch may be dropped by whoever hears from the one before it.
    const QList<RequestWatch *> watches = m_requestWatches;
    for (RequestWatch *watch : watches)
        if (m_requestWatches.contains(watch))
            emit watch->sent();
}

std::unique_ptr<RequestWatch> WebBrowser::watchRequests()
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

bool WebBrowser::acceptsNavigation(const QUrl &url, int type, bool isMainFrame)
{
    return m_navigations.accept(url, type, isMainFrame);
}

QWebEnginePage *WebBrowser::openPopup(bool userInitiated, const QUrl &url, const QRect &geometry)
{
    const PopupVerdict verdict = askForPopup(userInitiated, url);
    switch (verdict) {
    case PopupVerdict::RefuseNoClick:
        offerPopup(url);
        return nullptr;
    case PopupVerdict::RefuseTooMany:
        return nullptr;
    case PopupVerdict::ProgramWindowInPlaceOfOldest:
        m_profile.openPopups().oldestProgramWindow()->close();
        break;
    case PopupVerdict::Open:
    case PopupVerdict::OpenProgramWindow:
        break;
    }
    return makePopup(geometry, verdict != PopupVerdict::Open)->page();
}

PopupVerdict WebBrowser::askForPopup(bool userInitiated, const QUrl &url)
{
    const OpenPopups &open = m_profile.openPopups();
    return m_popups.ask(userInitiated, url, LocationURL(), QDateTime::currentMSecsSinceEpoch(), open.count(),
                        open.oldestProgramWindow() != nullptr);
}

WebBrowser *WebBrowser::makePopup(const QRect &geometry, bool byProgram)
{
    auto *browser = new WebBrowser(m_profile);
    browser->forgetOpener();
    auto *popup = new PopupWindow(window(), browser, browser->m_page, geometry, byProgram, m_profile.openPopups());
    popup->show();
    emit popupOpened(browser);
    return browser;
}

// The player hears of a window the page asked for on its own, and may open it.
void WebBrowser::offerPopup(const QUrl &url)
{
    if (!m_popupBar) {
        m_popupBar = new PopupBar(this);
        connect(m_popupBar, &PageBar::asked, this, [this](const QUrl &offered) {
            // The player's click on the bar stands for the click the page lacked.
            if (askForPopup(true, offered) == PopupVerdict::Open)
                makePopup(QRect(), false)->Navigate(offered.toString());
        });
    }
    m_popupBar->offer(url);
}

// A download of the page's that the player's click started is offered; one
// the page started on its own is refused, and the player may have it from
// the bar. The engine's
// request is decided at once (it cannot wait for a dialog): the program asks
// for the download again once the player has chosen where it goes.
void WebBrowser::takeDownload(QWebEngineDownloadRequest *download)
{
    const QUrl url = download->url();
    const DownloadGate::Claim claim = m_downloads.claim(url);
    if (claim == DownloadGate::Claim::NotOurs)
        return;
    const QString name = download->suggestedFileName();
    download->cancel();
    if (claim == DownloadGate::Claim::Clicked) {
        askWhereToSave(url, name);
        return;
    }
    // Once a document: a page may try in a loop.
    if (!std::exchange(m_downloadRefusalSaid, true))
        qWarning().noquote() << QStringLiteral(
                                    "Veldmoor: a download refused to %1: started without the player's click.")
                                    .arg(addressForLog(LocationURL()));
    offerDownload(url, name);
}

void WebBrowser::askWhereToSave(const QUrl &url, const QString &name)
{
    ::askWhereToSave(window(), name, [self = QPointer<WebBrowser>(this), url](const QString &path) {
        if (!self)
            return;
        self->m_profile.programDownloads().expect(url, path);
        self->m_downloads.programAsks(url);
        self->m_page->download(url, QFileInfo(path).fileName());
    });
}

void WebBrowser::offerDownload(const QUrl &url, const QString &name)
{
    if (!m_downloadBar) {
        m_downloadBar = new DownloadBar(this);
        // The player's click on the bar stands for the click the page lacked.
        connect(m_downloadBar, &DownloadBar::downloadAsked, this, &WebBrowser::askWhereToSave);
    }
    m_downloadBar->offer(url, name);
}

// A popup's page gets no hold on the page that opened it: whatever site it
// comes to, it cannot send that page elsewhere or script it.
void WebBrowser::forgetOpener()
{
    QWebEngineScript script;
    script.setName(QStringLiteral("veldmoor-no-opener"));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setRunsOnSubFrames(false);
    script.setSourceCode(QStringLiteral("window.opener = null;"));
    m_page->scripts().insert(script);
}

void WebBrowser::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_view->setGeometry(rect());
    m_retry->fitToBrowser();
    if (m_popupBar)
        m_popupBar->fitToBrowser();
    if (m_downloadBar)
        m_downloadBar->fitToBrowser();
}

void WebBrowser::handleLoadStarted()
{
    if (m_sequence.loadStarted())
        emit downloadBegin();
}

void WebBrowser::commitDocument(bool topLevel, const QString &url, bool announce)
{
    if (topLevel) {
        m_page->documentReplaced();
        m_popups.documentReplaced();
        m_downloadRefusalSaid = false;
    }
    if (announce)
        emit NavigateComplete2(topLevel, url);
}

void WebBrowser::handleRendererGone(int status)
{
    const LoadSequence::Action action = m_sequence.rendererGone(status != QWebEnginePage::NormalTerminationStatus);
    if (action == LoadSequence::Action::Revive)
        revive(status);
    else
        m_loads.perform(action);
}

// The page's process died (killed, out of memory, crashed): say so and load
// the same page again; a page a form brought, whose server has had the form,
// only on the player's word.
void WebBrowser::revive(int status)
{
    if (m_page->sentForm()) {
        m_retry->formPageEnded(QUrl(LocationURL()), status);
        return;
    }
    if (!m_restartNotice)
        m_restartNotice = new RestartNotice(this);
    m_restartNotice->cover(LocationURL(), status);
    // Reload from the event loop: the engine is still tearing the old process down.
    QTimer::singleShot(0, this, [this] { sendAgain(QUrl(LocationURL()), false); });
}

// The sequence gives the load's end a step at a time: a step's handlers may
// navigate, and the next step depends on what they did.
void WebBrowser::handleLoadFinished(bool reachedNoServer)
{
    using Action = LoadSequence::Action;
    LoadSequence::LoadEnd end = m_sequence.loadFinished(m_loads.engineShowsBlank(), reachedNoServer);
    for (Action action = end.next(m_loads.engineShowsBlank()); action != Action::None;
         action = end.next(m_loads.engineShowsBlank())) {
        switch (action) {
        case Action::LiftRestartNotice:
            if (m_restartNotice)
                m_restartNotice->lift(LocationURL());
            break;
        case Action::CommitDocument:
        case Action::CommitQuietly:
            commitDocument(true, LocationURL(), action == Action::CommitDocument);
            break;
        case Action::RaiseDownloadComplete:
            emit DownloadComplete();
            break;
        case Action::RaiseDocumentComplete:
            emit DocumentComplete(true, LocationURL());
            break;
        default:
            m_loads.perform(action);
            break;
        }
    }
}
