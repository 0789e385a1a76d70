#include "browser/browserpage.h"
#include "browser/failedloadpage.h"
#include "browser/webbrowser.h"
#include "tests/support/fixtureserver.h"
#include "tests/support/testmain.h"

#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QWebEngineCookieStore>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <atomic>
#include <csignal>
#include <httplib.h>
#include <thread>

namespace {

// A browser in a shown window that records its before-navigation events and
// cancels those whose address contains one of the given texts.
struct Recorder {
    QWidget window;
    WebBrowser *browser = new WebBrowser(TestProfile(), &window);
    QList<NavigationRequest> before;
    QStringList completed, documents;
    QStringList cancelWhen;
    int downloads = 0;

    Recorder()
    {
        window.resize(640, 480);
        browser->resize(640, 480);
        window.show();
        QObject::connect(browser, &WebBrowser::BeforeNavigate2, &window, [this](NavigationRequest &r) {
            for (const QString &text : cancelWhen)
                if (r.Url.contains(text))
                    r.Cancel = true;
            before << r;
        });
        QObject::connect(browser, &WebBrowser::NavigateComplete2, &window,
                         [this](bool, const QString &url) { completed << url; });
        QObject::connect(browser, &WebBrowser::DocumentComplete, &window,
                         [this](bool, const QString &url) { documents << url; });
        QObject::connect(browser, &WebBrowser::DownloadComplete, &window, [this] { ++downloads; });
    }
    int countBefore(const QString &url) const
    {
        return int(
            std::count_if(before.begin(), before.end(), [&](const NavigationRequest &r) { return r.Url == url; }));
    }
    const NavigationRequest *find(const QString &text) const
    {
        for (const auto &r : before)
            if (r.Url.contains(text))
                return &r;
        return nullptr;
    }
    void loadAndWait(const QString &url)
    {
        const int before = int(documents.size());
        browser->Navigate(url);
        QTRY_VERIFY_WITH_TIMEOUT(documents.size() > before && !browser->Busy(), 20000);
    }
};

const char *kGameLink = "client://loadgame|";

} // namespace

class TestWebBrowser : public QObject
{
    Q_OBJECT
private slots:
    void init() { server = std::make_unique<FixtureServer>(); }
    void cleanup() { server.reset(); }

    // Load-game links reach the before-navigation event exactly as the page
    // wrote them, in every way a partner page may navigate, and never the server.
    void loadGameLinkIsReported_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<bool>("topLevel");
        QTest::addColumn<QByteArray>("postData");
        const QString link = "client://loadgame|http://127.0.0.1:PORT/game?a=1";
        QTest::newRow("link click") << "<a id=go href='" + link
                                           + "'>go</a><script>onload=()=>document.getElementById('go').click()</script>"
                                    << true << QByteArray();
        QTest::newRow("timed script") << "<script>setTimeout(()=>{location.href='" + link + "'},200)</script>" << true
                                      << QByteArray();
        QTest::newRow("meta refresh") << "<meta http-equiv=refresh content=\"0;url=" + link + "\">" << true
                                      << QByteArray();
        QTest::newRow("form post") << "<form method=post action='" + link
                                          + "'><input name=user value='ann lee'><input name=key value='a&b'></form>"
                                            "<script>onload=()=>document.forms[0].submit()</script>"
                                   << true << QByteArray("user=ann+lee&key=a%26b");
        QTest::newRow("iframe") << "<iframe name=login src='/inner'></iframe>" << false << QByteArray();
    }
    void loadGameLinkIsReported()
    {
        QFETCH(QString, html);
        QFETCH(bool, topLevel);
        QFETCH(QByteArray, postData);
        const QString port = QString::number(server->port());
        const QString link = QString("client://loadgame|http://127.0.0.1:%1/game?a=1").arg(port);
        server->page("/login", html.replace("PORT", port).toStdString());
        server->page("/inner", ("<script>setTimeout(()=>{location.href='" + link + "'},200)</script>").toStdString());
        Recorder r;
        r.cancelWhen << kGameLink;
        r.browser->Navigate(q(server->url("/login")));
        QTRY_VERIFY_WITH_TIMEOUT(r.find(kGameLink), 20000);
        const NavigationRequest *game = r.find(kGameLink);
        QCOMPARE(game->Url, link);
        QCOMPARE(game->TopLevel, topLevel);
        QCOMPARE(game->PostData, postData);
        if (!postData.isEmpty())
            QCOMPARE(game->Headers, QString("Content-Type: application/x-www-form-urlencoded\r\n"));
        QTest::qWait(300);
        QCOMPARE(r.countBefore(link), 1);
        QVERIFY(server->requestsTo("/game").empty());
    }

    // Ordinary navigations are reported once each; cancelling one drops it.
    void everyNavigationOnceAndCancelDrops_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("method");
        QTest::newRow("link click")
            << "<a id=go href='/next?x=1'>go</a><script>onload=()=>document.getElementById('go').click()</script>"
            << "GET";
        QTest::newRow("script") << "<script>setTimeout(()=>{location.href='/next?x=1'},100)</script>"
                                << "GET";
        QTest::newRow("get form") << "<form action='/next'><input name=x "
                                     "value=1></form><script>onload=()=>document.forms[0].submit()</script>"
                                  << "GET";
        QTest::newRow("post form") << "<form method=post action='/next?x=1'><input name=x "
                                      "value=1></form><script>onload=()=>document.forms[0].submit()</script>"
                                   << "POST";
        QTest::newRow("meta refresh") << "<meta http-equiv=refresh content='0;url=/next?x=1'>"
                                      << "GET";
    }
    void everyNavigationOnceAndCancelDrops()
    {
        QFETCH(QString, html);
        QFETCH(QString, method);
        server->page("/start", html.toStdString());
        server->page("/next", "<title>next</title>next");
        const QString next = q(server->url("/next?x=1"));
        for (const bool cancel : {false, true}) {
            server->clearRequests();
            Recorder r;
            if (cancel)
                r.cancelWhen << "/next";
            r.browser->Navigate(q(server->url("/start")));
            QTRY_VERIFY_WITH_TIMEOUT(r.find("/next"), 20000);
            if (cancel) {
                QTest::qWait(800);
                QVERIFY(server->requestsTo("/next").empty());
            } else {
                QTRY_COMPARE_WITH_TIMEOUT(server->requestsTo("/next").size(), size_t(1), 20000);
                QCOMPARE(q(server->requestsTo("/next")[0].method), method);
                QTRY_VERIFY_WITH_TIMEOUT(r.completed.contains(next), 20000);
            }
            QCOMPARE(r.countBefore(next), 1);
            QCOMPARE(r.find("/next")->PostData.isEmpty(), method == "GET");
        }
    }

    void serverRedirectRaisesNoEventOfItsOwn()
    {
        server->handle("/old", [](const httplib::Request &, httplib::Response &res) { res.set_redirect("/new"); });
        server->page("/new", "new");
        Recorder r;
        r.loadAndWait(q(server->url("/old")));
        QCOMPARE(r.before.size(), 1);
        QCOMPARE(r.before[0].Url, q(server->url("/old")));
        QVERIFY(r.completed.contains(q(server->url("/new"))));
        QCOMPARE(r.browser->LocationURL(), q(server->url("/new")));
        QCOMPARE(r.browser->ReadyState(), 4);
        QVERIFY(r.downloads >= 1);
    }

    void navigateWithPostDataSendsAPost()
    {
        server->page("/game", "game");
        Recorder r;
        r.browser->Navigate(q(server->url("/game?z=9")), 0, "_self", "user=ann+lee&pass=1",
                            "Content-Type: application/x-www-form-urlencoded\r\n");
        QTRY_COMPARE_WITH_TIMEOUT(server->requestsTo("/game").size(), size_t(1), 20000);
        const auto request = server->requestsTo("/game")[0];
        QCOMPARE(q(request.method), QString("POST"));
        QCOMPARE(q(request.target), QString("/game?z=9"));
        QCOMPARE(q(request.body), QString("user=ann+lee&pass=1"));
        QCOMPARE(q(request.header("Content-Type")), QString("application/x-www-form-urlencoded"));
        QCOMPARE(r.before.size(), 1);
        QCOMPARE(r.before[0].PostData, QByteArray("user=ann+lee&pass=1"));
    }

    void cancelInNavigateLoadsNothing()
    {
        server->page("/page", "page");
        Recorder r;
        r.cancelWhen << "/page";
        r.browser->Navigate(q(server->url("/page")));
        QTest::qWait(800);
        QVERIFY(server->requests().empty());
        QCOMPARE(r.before.size(), 1);
    }

    void frameDocumentsAreReported()
    {
        server->page("/outer", "<title>outer</title><iframe src='/frame'></iframe>");
        server->page("/frame", "<title>frame</title>frame");
        Recorder r;
        r.loadAndWait(q(server->url("/outer")));
        QTRY_VERIFY_WITH_TIMEOUT(r.documents.contains(q(server->url("/frame"))), 20000);
        QVERIFY(r.completed.contains(q(server->url("/frame"))));
        QCOMPARE(r.countBefore(q(server->url("/frame"))), 1);
    }

    // Sending the page away to a blank page and stopping at once leaves the
    // blank page, not the old page still running behind it.
    void blankPageThenStop()
    {
        server->page("/busy", "<title>busy</title><script>setInterval(()=>fetch('/tick'),100)</script>");
        server->page("/tick", "t");
        Recorder r;
        r.loadAndWait(q(server->url("/busy")));
        r.browser->Navigate("about:blank");
        r.browser->Stop();
        QTRY_COMPARE_WITH_TIMEOUT(r.browser->LocationURL(), QString("about:blank"), 20000);
        verifyTicksStopped();
    }

    // The same, asked for from the before-navigation event of a link the
    // page follows while it is still loading (the hand-over does this): the
    // engine drops that first request as the page cancels its own navigation.
    void blankPageWhileThePageCancelsItsNavigation()
    {
        server->page("/busy", QString("<a id=go href='%1x'>go</a><script>setInterval(()=>fetch('/tick'),100);"
                                      "onload=()=>document.getElementById('go').click()</script>")
                                  .arg(kGameLink)
                                  .toStdString());
        server->page("/tick", "t");
        Recorder r;
        connect(r.browser, &WebBrowser::BeforeNavigate2, this, [&](NavigationRequest &n) {
            if (n.Url.startsWith(kGameLink))
                r.browser->Navigate("about:blank");
        });
        r.browser->Navigate(q(server->url("/busy")));
        QTRY_VERIFY_WITH_TIMEOUT(r.documents.contains("about:blank") && !r.browser->Busy(), 20000);
        QCOMPARE(r.browser->LocationURL(), QString("about:blank"));
        QVERIFY(r.find(kGameLink));
        verifyTicksStopped();
    }

    void titleChangeAndBlankPage()
    {
        Recorder r;
        QStringList titles;
        connect(r.browser, &WebBrowser::TitleChange, this, [&](const QString &t) { titles << t; });
        QVERIFY(!r.browser->hasDocument());
        r.loadAndWait("about:blank");
        QVERIFY(r.completed.contains("about:blank"));
        QCOMPARE(r.browser->LocationURL(), QString("about:blank"));
        server->page("/t", "<title>Veldmoor Realm</title>");
        r.loadAndWait(q(server->url("/t")));
        QTRY_VERIFY_WITH_TIMEOUT(titles.contains("Veldmoor Realm"), 20000);
    }

    // A blank page asked for twice, at once or once the first has begun,
    // completes once, and before the address asked for after it.
    void blankPageTwiceCompletesOnce_data()
    {
        QTest::addColumn<bool>("afterStart");
        QTest::newRow("at once") << false;
        QTest::newRow("after the first began") << true;
    }
    void blankPageTwiceCompletesOnce()
    {
        QFETCH(bool, afterStart);
        server->page("/t", "<title>t</title>t");
        const QString address = q(server->url("/t"));
        Recorder r;
        const auto again = [&] {
            r.browser->Navigate("about:blank");
            r.browser->Navigate(address);
        };
        bool pending = afterStart;
        connect(r.browser, &WebBrowser::downloadBegin, this, [&] {
            if (std::exchange(pending, false))
                again();
        });
        r.browser->Navigate("about:blank");
        if (!afterStart)
            again();
        QTRY_VERIFY_WITH_TIMEOUT(r.documents.contains(address) && !r.browser->Busy(), 20000);
        QCOMPARE(r.completed, (QStringList{"about:blank", address}));
        QCOMPARE(r.documents, (QStringList{"about:blank", address}));
        QCOMPARE(r.countBefore("about:blank"), 2);
    }

    // A control set to a lazy blank page reports the blank page as the engine
    // would, without a page process; its first real address loads as usual.
    void lazyBlankPageStartsNoProcess_data()
    {
        QTest::addColumn<bool>("lazy");
        QTest::newRow("lazy") << true;
        QTest::newRow("engine") << false;
    }
    void lazyBlankPageStartsNoProcess()
    {
        QFETCH(bool, lazy);
        Recorder r;
        r.browser->setLazyBlankPage(lazy);
        r.loadAndWait("about:blank");
        QCOMPARE(r.completed, QStringList{"about:blank"});
        QCOMPARE(r.documents, QStringList{"about:blank"});
        QCOMPARE(r.downloads, 1);
        QCOMPARE(r.browser->LocationURL(), QString("about:blank"));
        QCOMPARE(r.browser->page()->renderProcessPid() == 0, lazy);

        server->page("/t", "<title>t</title>t");
        r.loadAndWait(q(server->url("/t")));
        QCOMPARE(r.browser->LocationURL(), q(server->url("/t")));
        QVERIFY(r.browser->page()->renderProcessPid() > 0);
        QCOMPARE(r.countBefore("about:blank"), 1);
        QCOMPARE(r.countBefore(q(server->url("/t"))), 1);
        // A blank page after a real one comes from the engine again.
        r.loadAndWait("about:blank");
        QCOMPARE(r.browser->LocationURL(), QString("about:blank"));
        QVERIFY(r.browser->page()->renderProcessPid() > 0);
    }

    // A real address sent right after the lazy blank page wins over it.
    void lazyBlankPageGivesWayToARealOne()
    {
        server->page("/t", "<title>t</title>t");
        Recorder r;
        r.browser->setLazyBlankPage(true);
        r.browser->Navigate("about:blank");
        r.loadAndWait(q(server->url("/t")));
        QVERIFY(!r.completed.contains("about:blank"));
        QCOMPARE(r.documents.last(), q(server->url("/t")));
    }

    // A prepared engine raises nothing for its own blank page, and the first
    // real address loads in the process it started, also when it comes while
    // that blank page is still loading.
    void preparedEngineServesTheFirstRealPage_data()
    {
        QTest::addColumn<bool>("settled");
        QTest::newRow("prepared") << true;
        QTest::newRow("still preparing") << false;
    }
    void preparedEngineServesTheFirstRealPage()
    {
        QFETCH(bool, settled);
        server->page("/t", "<title>t</title>t");
        Recorder r;
        r.browser->setLazyBlankPage(true);
        r.loadAndWait("about:blank");
        QSignalSpy engineLoads(r.browser->page(), &QWebEnginePage::loadFinished);
        r.browser->prepareEngine();
        qint64 pid = 0;
        if (settled) {
            QTRY_COMPARE_WITH_TIMEOUT(engineLoads.size(), 1, 20000);
            pid = r.browser->page()->renderProcessPid();
            QVERIFY(pid > 0);
            QCOMPARE(r.completed, QStringList{"about:blank"});
            QCOMPARE(r.documents, QStringList{"about:blank"});
            QCOMPARE(r.downloads, 1);
            QVERIFY(!r.browser->Busy());
            QCOMPARE(r.browser->LocationURL(), QString("about:blank"));
        }
        r.loadAndWait(q(server->url("/t")));
        QCOMPARE(r.completed, (QStringList{"about:blank", q(server->url("/t"))}));
        QCOMPARE(r.documents, (QStringList{"about:blank", q(server->url("/t"))}));
        QCOMPARE(r.downloads, 2);
        QCOMPARE(r.countBefore(q(server->url("/t"))), 1);
        QCOMPARE(r.browser->LocationURL(), q(server->url("/t")));
        if (settled)
            QCOMPARE(r.browser->page()->renderProcessPid(), pid);
    }

    // The page says when its own request has left, while the server is still
    // answering; blank pages, sub-frames and the page's files raise nothing.
    // It watches its requests only while a watch is held.
    void requestSentBeforeThePageArrives()
    {
        std::atomic<bool> answer = false;
        server->handle("/slow", [&answer](const httplib::Request &, httplib::Response &res) {
            for (int i = 0; i < 2000 && !answer; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            res.set_content("<title>slow</title><iframe src='/frame'></iframe><img src='/a.png'>", "text/html");
        });
        server->page("/frame", "frame");
        Recorder r;
        auto *page = static_cast<BrowserPage *>(r.browser->page());
        QVERIFY(!page->watchesTopLevelRequests());
        int sent = 0;
        auto watch = r.browser->watchRequests();
        connect(watch.get(), &RequestWatch::sent, this, [&sent] { ++sent; });
        QVERIFY(page->watchesTopLevelRequests());
        r.loadAndWait("about:blank");
        QCOMPARE(sent, 0);
        r.browser->Navigate(q(server->url("/slow")));
        QTRY_COMPARE_WITH_TIMEOUT(sent, 1, 20000);
        QVERIFY(r.browser->ReadyState() < 3);
        answer = true;
        QTRY_VERIFY_WITH_TIMEOUT(r.documents.contains(q(server->url("/frame"))), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(server->requestsTo("/a.png").size(), size_t(1), 20000);
        // The page completes once its image has come: the next load must not
        // take that completion for its own.
        QTRY_VERIFY_WITH_TIMEOUT(!r.browser->Busy(), 20000);
        QCOMPARE(sent, 1);

        watch.reset();
        QVERIFY(!page->watchesTopLevelRequests());
        // A second watch finds the watching back; dropping one of two keeps it.
        auto again = r.browser->watchRequests();
        auto dropped = r.browser->watchRequests();
        dropped.reset();
        QVERIFY(page->watchesTopLevelRequests());
        QSignalSpy heard(again.get(), &RequestWatch::sent);
        r.loadAndWait(q(server->url("/slow")));
        QCOMPARE(heard.size(), 1);
        QCOMPARE(sent, 1);
    }

    void windowOpenMakesAPopupOnTheSameProfile()
    {
        server->handle("/login", [](const httplib::Request &, httplib::Response &res) {
            res.set_header("Set-Cookie", "session=abc; Path=/");
            res.set_content("login", "text/html");
        });
        server->page("/pop", "popup");
        Recorder r;
        QList<WebBrowser *> popups;
        connect(r.browser, &WebBrowser::popupOpened, this, [&](WebBrowser *p) { popups << p; });
        r.loadAndWait("about:blank");
        r.loadAndWait(q(server->url("/login")));
        // From the program's script, with no user gesture.
        const QString pop = q(server->url("/pop?n=1"));
        r.browser->openProgramWindow(
            QUrl(pop),
            "window.open('" + pop
                + "','_blank','channelmode=1,resizable=yes,toolbar=no,menubar=no,titlebar=no,scrollbars=yes');");
        QTRY_COMPARE_WITH_TIMEOUT(server->requestsTo("/pop").size(), size_t(1), 20000);
        QCOMPARE(popups.size(), 1);
        QVERIFY(popups[0]->window()->isVisible());
        QCOMPARE(q(server->requestsTo("/pop")[0].header("Cookie")), QString("session=abc"));
        // The popup's own navigations raise its events.
        QList<NavigationRequest> popupBefore;
        connect(popups[0], &WebBrowser::BeforeNavigate2, this, [&](NavigationRequest &n) { popupBefore << n; });
        QTRY_COMPARE_WITH_TIMEOUT(popups[0]->ReadyState(), 4, 20000);
        popups[0]->runScript("location.href='/pop?n=2'");
        QTRY_COMPARE_WITH_TIMEOUT(popupBefore.size(), 1, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(server->requestsTo("/pop").size(), size_t(2), 20000);
    }

    // When the process of a page the program's own form brought dies, the page
    // comes back on the player's word, with its form and its cookies.
    void formPageComesBackOnThePlayersWord()
    {
        server->handle("/game", [](const httplib::Request &req, httplib::Response &res) {
            res.set_header("Set-Cookie", "session=s1; Path=/");
            res.set_content("<title>Game</title>" + req.method, "text/html");
        });
        Recorder r;
        r.browser->Navigate(q(server->url("/game")), 0, "_self", "user=ann",
                            "Content-Type: application/x-www-form-urlencoded\r\n");
        QTRY_VERIFY_WITH_TIMEOUT(r.browser->ReadyState() == 4 && r.browser->page()->renderProcessPid() > 0, 20000);
        QCOMPARE(server->requestsTo("/game").size(), size_t(1));
        ::kill(pid_t(r.browser->page()->renderProcessPid()), SIGKILL);
        // Its server has had the form: it goes again on the player's word.
        const FailedLoadPage *failure = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((failure = r.browser->findChild<FailedLoadPage *>()) && failure->isVisible(), 20000);
        QCOMPARE(server->requestsTo("/game").size(), size_t(1));
        QTest::mouseClick(failure->findChild<QPushButton *>(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(server->requestsTo("/game").size(), size_t(2), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(r.browser->ReadyState() == 4, 20000);
        QCOMPARE(r.browser->page()->title(), QString("Game"));
        const auto again = server->requestsTo("/game")[1];
        QCOMPARE(q(again.body), QString("user=ann"));
        QCOMPARE(q(again.header("Content-Type")), QString("application/x-www-form-urlencoded"));
        QCOMPARE(q(again.header("Cookie")), QString("session=s1"));
    }

    // A cookie lives as long as its site says: one with a lifetime set in one
    // run of the program is sent in the next; a session cookie ends with the run.
    void cookiesSurviveARestart_data()
    {
        QTest::addColumn<QString>("cookie");
        QTest::addColumn<QString>("sentNext");
        QTest::newRow("kept for a day") << "login=kept; Path=/; Max-Age=86400"
                                        << "login=kept";
        QTest::newRow("session cookie") << "login=session; Path=/"
                                        << "";
    }
    void cookiesSurviveARestart()
    {
        QFETCH(QString, cookie);
        server->handle("/set", [cookie](const httplib::Request &, httplib::Response &res) {
            res.set_header("Set-Cookie", cookie.toStdString());
            res.set_content("set", "text/html");
        });
        server->page("/check", "check");
        QTemporaryDir home;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VELDMOOR_TEST_HOME", home.path());
        // The child starts as the program does, on the window system the test has.
        env.insert("QT_QPA_PLATFORM", QGuiApplication::platformName());
        for (const char *step : {"/set", "/check"}) {
            QProcess child;
            child.setProcessEnvironment(env);
            child.start(QCoreApplication::applicationFilePath(), {"loadInChildProcess"});
            child.waitForStarted();
            QVERIFY(child.write((server->url(step) + "\n").c_str()) > 0);
            child.closeWriteChannel();
            QVERIFY(child.waitForFinished(60000));
            QCOMPARE(child.exitCode(), 0);
        }
        QCOMPARE(server->requestsTo("/check").size(), size_t(1));
        QTEST(q(server->requestsTo("/check")[0].header("Cookie")), "sentNext");
        QVERIFY(server->requestsTo("/set")[0].header("Cookie").empty());
    }

    // Run only as the child of cookiesSurviveARestart: loads the address on
    // standard input, then ends the process cleanly.
    void loadInChildProcess()
    {
        if (qEnvironmentVariableIsEmpty("VELDMOOR_TEST_HOME"))
            QSKIP("runs as a child process of cookiesSurviveARestart");
        QFile in;
        in.open(stdin, QIODevice::ReadOnly);
        const QString url = QString::fromUtf8(in.readLine()).trimmed();
        Recorder r;
        r.loadAndWait(url);
    }

private:
    // The page's once-every-100-ms request to /tick has stopped: the old page
    // no longer runs.
    void verifyTicksStopped()
    {
        QTest::qWait(500);
        const size_t ticks = server->requestsTo("/tick").size();
        QTest::qWait(500);
        QCOMPARE(server->requestsTo("/tick").size(), ticks);
    }

    std::unique_ptr<FixtureServer> server;
};

VELDMOOR_TEST_MAIN(TestWebBrowser)
#include "tst_webbrowser.moc"
