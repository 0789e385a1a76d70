#pragma once

#include "browser/downloadgate.h"
#include "browser/loadsequence.h"
#include "browser/navigationrequest.h"
#include "browser/pageevents.h"
#include "browser/pageloads.h"
#include "browser/pagenavigations.h"
#include "browser/popupgate.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QWebEngineDownloadRequest;
class QWebEnginePage;
class QWebEngineView;
class BrowserPage;
class BrowserProfile;
class DownloadBar;
class NavigationBridge;
class PageRetry;
class PopupBar;
class RestartNotice;

// A watch on a browser control's top-level requests (WebBrowser::watchRequests).
class RequestWatch : public QObject
{
    Q_OBJECT
signals:
    // The page's request for a top-level navigation has gone to the network:
    // the server hears of it whatever the program does next. Pages that need
    // no request (blank pages, the engine's own) send none.
    void sent();
};

// The browser control of both windows: a web view on the profile it is given,
// with the operations and events the windows are written against.
// Every navigation of the page and of its frames raises BeforeNavigate2 once,
// before it starts, with the address as it was written (also where the engine
// cannot load it); server redirects raise none. Everything runs on the
// user-interface thread.
class WebBrowser : public QWidget
{
    Q_OBJECT
public:
    explicit WebBrowser(BrowserProfile &profile, QWidget *parent = nullptr);
    ~WebBrowser() override;

    void Navigate(const QString &url);
    void Navigate(const QString &url, int flags, const QString &targetFrameName, const QByteArray &postData,
                  const QString &headers);
    void Stop();

    bool Busy() const { return m_sequence.busy(); }
    // 0 before the first navigation, 1 loading, 3 the document exists, 4 complete.
    int ReadyState() const { return m_sequence.readyState(); }
    QString LocationURL() const;
    bool hasDocument() const { return m_sequence.hasDocument(); }

    // Has every navigation of the top page that the program did not ask for
    // raise BeforeNavigate2 as the engine is about to send its request, with
    // the origin of the document that started it as the engine names it
    // (NavigationSource::Initiator), again at each of its server's redirects.
    // One its handlers cancel ends there and the page stays as it was; one
    // that sends no request (a blank page, the history) is refused. Program
    // navigations the handlers ask for meanwhile start from the event loop,
    // once the engine has its answer. Called before the first navigation.
    void judgeTopLevelNavigations();

    // For a control that waits out of sight for its first real page: the blank
    // page it is sent before that is reported as loaded without the engine
    // starting a page process for it. The first other address starts the
    // engine as usual.
    void setLazyBlankPage(bool lazy) { m_sequence.setLazyBlankPage(lazy); }
    // Starts the page process behind a lazy blank page ahead of the first real
    // address, so that address need not wait for one. The control raises no
    // events for it: it goes on reporting the blank page it already reported.
    void prepareEngine();

    // For a control that will not be seen again: its page's process ends and
    // its memory goes, once the page that is loading has loaded. A later
    // navigation brings the page back.
    void discard();

    // Navigate with a plain request, and every file of the page comes from
    // its server again, the copies the engine holds in memory aside.
    void navigateAfresh(const QString &url);

    // The program's failure page covers the control: its page found no server.
    bool showsFailure() const;
    // The player asks for the failed load at once: sent again as it was, a
    // form too.
    void tryFailedLoadAgain();

    // The control's own visibility flag: the page is shown only while it is set.
    void setBrowserVisible(bool visible);
    bool browserVisible() const { return m_browserVisible; }

    // Runs a script in the page's own world; scripts run in the order sent.
    // Nothing happens while there is no document.
    void runScript(const QString &script);
    // Runs a script in the program's own world (same document, the page's
    // globals out of reach); the callback gets its result.
    void runProgramScript(const QString &script, const std::function<void(const QVariant &)> &done = {});
    // Opens a window for the player at `url` by `script`, run as above: a
    // window the page itself could open only on the player's click.
    void openProgramWindow(const QUrl &url, const QString &script);
    // Loads `url` as Navigate does, or as navigateAfresh does when `afresh`. A
    // page stuck in a script of its own cannot take a new load: one that does
    // not answer within a few seconds loses its process instead, and comes
    // back the way it does after a crash (its copies in memory go with it).
    void navigateOrRevive(const QString &url, bool afresh = false);

    QWebEnginePage *page() const;
    QWebEngineView *view() const { return m_view; }

    // Has the page tell the returned watch of its top-level requests until
    // the watch is dropped.
    [[nodiscard]] std::unique_ptr<RequestWatch> watchRequests();

signals:
    void BeforeNavigate2(NavigationRequest &request);
    void downloadBegin();
    void NavigateComplete2(bool topLevel, const QString &url);
    void DocumentComplete(bool topLevel, const QString &url);
    void DownloadComplete();
    void TitleChange(const QString &text);
    void popupOpened(WebBrowser *popup);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QByteArray answerFrameReport(const QJsonObject &report);
    bool acceptsNavigation(const QUrl &url, int type, bool isMainFrame);
    bool judgeTopLevelRequest(const QString &address, int type, const QUrl &initiator, const QByteArray &postData,
                              const QString &headers);
    // Whether `step` waits for the event loop: the engine awaits the handlers' answer.
    bool deferredWhileJudging(const std::function<void()> &step);
    QWebEnginePage *openPopup(bool userInitiated, const QUrl &url, const QRect &geometry);
    PopupVerdict askForPopup(bool userInitiated, const QUrl &url);
    WebBrowser *makePopup(const QRect &geometry, bool byProgram);
    void offerPopup(const QUrl &url);
    void takeDownload(QWebEngineDownloadRequest *download);
    void askWhereToSave(const QUrl &url, const QString &name);
    void offerDownload(const QUrl &url, const QString &name);
    void forgetOpener();
    void hearTopLevelRequest();

    void navigate(const QString &url, int flags, const QString &targetFrameName, const QByteArray &postData,
                  const QString &headers, bool afresh);
    void sendAgain(const QUrl &failed, bool unanswered);
    void handleLoadStarted();
    void completeLazyBlankPage();
    void handleLoadFinished(bool reachedNoServer = false);
    void commitDocument(bool topLevel, const QString &url, bool announce = true);
    void handleRendererGone(int status);
    void revive(int status);

    // What the page and the navigation bridge report here.
    PageEvents m_events;
    BrowserProfile &m_profile;
    QPointer<NavigationBridge> m_bridge;
    QWebEngineView *m_view;
    BrowserPage *m_page;
    RestartNotice *m_restartNotice = nullptr;
    PopupBar *m_popupBar = nullptr;
    PageRetry *m_retry;
    std::optional<QString> m_heldTitle;
    int m_pageId;
    QList<RequestWatch *> m_requestWatches;
    PopupGate m_popups;
    DownloadGate m_downloads;
    DownloadBar *m_downloadBar = nullptr;
    // The refused download was logged for this document.
    bool m_downloadRefusalSaid = false;
    bool m_browserVisible = true;
    PageNavigations m_navigations;
    bool m_judging = false;
    LoadSequence m_sequence;
    PageLoads m_loads;
};
