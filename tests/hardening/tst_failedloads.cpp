#include "brokenserver.h"
#include "browser/failedloadpage.h"
#include "programwindows.h"
#include "tests/support/fixtureserver.h"

#include <QLabel>
#include <QMutex>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QWebEngineView>
#include <memory>

namespace {

// A loopback port that nothing listens on, for a server to come up on later.
int freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

// The program's log lines, as the log file gets them.
class LogLines
{
public:
    LogLines() { previous = qInstallMessageHandler(&LogLines::hear); }
    ~LogLines() { qInstallMessageHandler(previous); }
    static bool has(const QString &text)
    {
        const QMutexLocker lock(&mutex);
        for (const QString &line : lines)
            if (line.contains(text))
                return true;
        return false;
    }

private:
    static void hear(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        {
            const QMutexLocker lock(&mutex);
            lines.append(message);
        }
        previous(type, context, message);
    }
    static inline QMutex mutex;
    static inline QStringList lines;
    static inline QtMessageHandler previous = nullptr;
};

FailedLoadPage *failurePage(WebBrowser *browser)
{
    FailedLoadPage *page = browser->findChild<FailedLoadPage *>();
    return page && page->isVisible() ? page : nullptr;
}

QString failureText(WebBrowser *browser)
{
    QStringList texts;
    if (FailedLoadPage *page = failurePage(browser))
        for (const QLabel *label : page->findChildren<QLabel *>())
            texts << label->text();
    return texts.join('\n');
}

} // namespace

// Partners' servers that cannot be reached at all, as players meet them: the
// network not up yet when the program starts, a maintenance window, a game
// server gone during play. Both windows show the program's own page saying
// so, in Chinese, and load the page by themselves once the server answers.
class TestFailedLoads : public QObject
{
    Q_OBJECT
private slots:
    void serverComesBack_data()
    {
        QTest::addColumn<int>("window");
        QTest::newRow("launcher") << int(ProgramWindows::Launcher);
        QTest::newRow("game window") << int(ProgramWindows::Game);
    }
    void serverComesBack()
    {
        QFETCH(int, window);
        const int port = freePort();
        const QString address = QStringLiteral("http://127.0.0.1:%1/login?ticket=secret").arg(port);
        LogLines log;
        ProgramWindows p;
        const auto which = ProgramWindows::Window(window);
        WebBrowser *browser = p.browserOf(which);
        QSignalSpy completed(browser, &WebBrowser::DocumentComplete);
        QSignalSpy titles(browser, &WebBrowser::TitleChange);
        p.open(which, address);

        QTRY_VERIFY_WITH_TIMEOUT(failurePage(browser), 30000);
        QCOMPARE(failurePage(browser)->geometry(), browser->rect());
        QVERIFY(failureText(browser).contains(QStringLiteral("无法连接到服务器 127.0.0.1。")));
        QVERIFY(failureText(browser).contains(QStringLiteral("秒后自动重试")));
        QVERIFY(!failureText(browser).contains("secret"));
        QVERIFY(failurePage(browser)->findChild<QPushButton *>()->text() == QStringLiteral("重试"));
        const auto pageCompletions = [&] {
            return std::count_if(completed.begin(), completed.end(),
                                 [](const QList<QVariant> &args) { return args.at(1).toString().contains("/login"); });
        };
        QCOMPARE(pageCompletions(), 0);
        // The engine's error page under the program's gives no title either.
        const auto titlesSoFar = [&] {
            QStringList texts;
            for (const QList<QVariant> &args : titles)
                texts << args.at(0).toString();
            return texts;
        };
        QVERIFY2(titlesSoFar().filter("127.0.0.1").isEmpty(), qPrintable(titlesSoFar().join(", ")));
        const QString logged
            = QStringLiteral("could not load http://127.0.0.1:%1/login (net::ERR_CONNECTION_REFUSED)").arg(port);
        QVERIFY(LogLines::has(logged));

        // The server comes up: the page is there within a few seconds, with no action.
        FixtureServer server(port);
        QCOMPARE(server.port(), port);
        server.page("/login", "<title>login</title>the partner's login page");
        QTRY_VERIFY_WITH_TIMEOUT(browser->page()->title() == "login" && browser->ReadyState() == 4, 10000);
        QVERIFY(!failurePage(browser));
        QTRY_COMPARE(pageCompletions(), 1);
        QCOMPARE(titlesSoFar().last(), QStringLiteral("login"));
        QVERIFY(LogLines::has(QStringLiteral("tries http://127.0.0.1:%1/login again (the wait is over)").arg(port)));
        QVERIFY(LogLines::has(QStringLiteral("loaded http://127.0.0.1:%1/login after").arg(port)));
        QVERIFY(!LogLines::has("secret"));
    }

    // The game's request at the hand-over, a token posted to the game
    // server, is sent again as it was once the server answers.
    void handOverReachesTheGameServerLate()
    {
        const int port = freePort();
        ProgramWindows p;
        p.game.show();
        p.game.StartGameWithRequest(0, partnerRulesFor(0), QStringLiteral("http://127.0.0.1:%1/play").arg(port), 0,
                                    "token=signed", "Content-Type: application/x-www-form-urlencoded\r\n");
        QTRY_VERIFY_WITH_TIMEOUT(failurePage(p.game.WebBrowser1), 30000);

        FixtureServer server(port);
        server.page("/play", "<title>game</title>the game");
        QTRY_VERIFY_WITH_TIMEOUT(p.game.WebBrowser1->page()->title() == "game", 10000);
        const auto requests = server.requestsTo("/play");
        QCOMPARE(requests.size(), size_t(1));
        QCOMPARE(requests.front().method, std::string("POST"));
        QCOMPARE(requests.front().body, std::string("token=signed"));
        QCOMPARE(requests.front().header("Content-Type"), std::string("application/x-www-form-urlencoded"));
    }

    // A form whose server read it and then dropped the connection may have
    // done what it asks (logged in, charged): it goes again only on the
    // player's word, as it was, its content type included.
    void formSentAgainOnlyWhenAsked_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<bool>("byKey");
        QTest::newRow("launcher, login form") << "user=player&password=secret" << false;
        QTest::newRow("game window, recharge form") << "amount=100" << false;
        QTest::newRow("game window, hand-over") << "token=signed" << false;
        QTest::newRow("game window, hand-over, F5") << "token=signed" << true;
    }
    void formSentAgainOnlyWhenAsked()
    {
        QFETCH(QString, form);
        QFETCH(bool, byKey);
        BrokenServer resetting(BrokenServer::ResetAfterRequest);
        FixtureServer server;
        ProgramWindows p;
        WebBrowser *browser = p.game.WebBrowser1;
        if (form.startsWith("token")) {
            p.game.show();
            p.game.StartGameWithRequest(0, partnerRulesFor(0), resetting.url(), 0, form.toUtf8(),
                                        "Content-Type: application/x-www-form-urlencoded\r\n");
        } else {
            // The page's own form, sent by its script as the page loads.
            QString fields;
            for (const QString &field : form.split('&'))
                fields += QStringLiteral("<input name='%1' value='%2'>")
                              .arg(field.section('=', 0, 0), field.section('=', 1));
            server.page("/form", QStringLiteral("<title>form</title><form method='post' action='%1'>%2</form>"
                                                "<script>document.forms[0].submit()</script>")
                                     .arg(resetting.url(), fields)
                                     .toStdString());
            const auto which = form.startsWith("user") ? ProgramWindows::Launcher : ProgramWindows::Game;
            browser = p.browserOf(which);
            p.open(which, q(server.url("/form")));
        }
        QTRY_VERIFY_WITH_TIMEOUT(failurePage(browser), 30000);
        QCOMPARE(resetting.requests.size(), 1);
        // Past the first automatic try's wait.
        QTest::qWait(4000);
        QCOMPARE(resetting.requests.size(), 1);
        QVERIFY(!failureText(browser).contains(QStringLiteral("秒后自动重试")));
        auto *button = failurePage(browser)->findChild<QPushButton *>();
        QCOMPARE(button->text(), QStringLiteral("重新提交"));
        QVERIFY(button->isEnabled());

        if (byKey)
            QTest::keyClick(button, Qt::Key_F5);
        else
            QTest::mouseClick(button, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(resetting.requests.size(), 2, 10000);
        for (const BrokenServer::Request &request : resetting.requests) {
            QCOMPARE(request.method, QByteArray("POST"));
            QCOMPARE(request.body, form.toUtf8());
            QCOMPARE(request.contentType, QByteArray("application/x-www-form-urlencoded"));
        }
        QTRY_VERIFY_WITH_TIMEOUT(failurePage(browser) && failurePage(browser)->findChild<QPushButton *>()->isEnabled(),
                                 10000);
        QTest::qWait(4000);
        QCOMPARE(resetting.requests.size(), 2);
    }

    // A server that takes the connection and never answers: after half a
    // minute the window says so and tries again by itself; the player's F5
    // meanwhile does not put that off. A page that comes, however slowly, is
    // left to come, in the other window at the same time.
    void serverNeverAnswers_data()
    {
        QTest::addColumn<int>("window");
        QTest::newRow("launcher's page never answers") << int(ProgramWindows::Launcher);
        QTest::newRow("game page never answers") << int(ProgramWindows::Game);
    }
    void serverNeverAnswers()
    {
        QFETCH(int, window);
        LogLines log;
        BrokenServer stalling(BrokenServer::Stall);
        BrokenServer slow(BrokenServer::Dribble, 36);
        ProgramWindows p;
        const auto which = ProgramWindows::Window(window);
        const auto other = which == ProgramWindows::Game ? ProgramWindows::Launcher : ProgramWindows::Game;
        WebBrowser *stalled = p.browserOf(which);
        WebBrowser *slowly = p.browserOf(other);
        QElapsedTimer since;
        since.start();
        p.open(which, stalling.url());
        p.open(other, slow.url());
        QTRY_VERIFY_WITH_TIMEOUT(stalling.connections == 1 && slow.connections == 1, 20000);
        if (which == ProgramWindows::Game) {
            QTest::qWait(12000);
            QVERIFY(!failurePage(stalled));
            QTest::keyClick(stalled->view()->focusProxy() ? stalled->view()->focusProxy() : stalled->view(),
                            Qt::Key_F5);
            QTRY_VERIFY_WITH_TIMEOUT(stalling.connections == 2, 10000);
        }
        QTRY_VERIFY_WITH_TIMEOUT(failurePage(stalled), 45000);
        // Thirty seconds from the first try, not from F5.
        QVERIFY2(since.elapsed() < 37000, qPrintable(QString::number(since.elapsed())));
        QVERIFY(failureText(stalled).contains(QStringLiteral("服务器 127.0.0.1 没有响应。")));
        QVERIFY(failureText(stalled).contains(QStringLiteral("秒后自动重试")));
        QVERIFY(LogLines::has(QStringLiteral("could not load %1").arg(stalling.url())));
        const int tries = stalling.connections;
        QTRY_VERIFY_WITH_TIMEOUT(stalling.connections > tries, 10000);

        QVERIFY(!failurePage(slowly));
        QTRY_VERIFY_WITH_TIMEOUT(slowly->ReadyState() == 4, 20000);
        QVERIFY(!failurePage(slowly));
        QCOMPARE(slowly->page()->title(), QStringLiteral("slow"));
    }

    // The player need not wait: the button, and F5 in the game window, try at once.
    void playerTriesAtOnce_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<bool>("byKey");
        QTest::newRow("launcher, the button") << int(ProgramWindows::Launcher) << false;
        QTest::newRow("game window, the button") << int(ProgramWindows::Game) << false;
        QTest::newRow("game window, F5") << int(ProgramWindows::Game) << true;
    }
    void playerTriesAtOnce()
    {
        QFETCH(int, window);
        QFETCH(bool, byKey);
        BrokenServer resetting(BrokenServer::ResetAtRequest);
        ProgramWindows p;
        const auto which = ProgramWindows::Window(window);
        WebBrowser *browser = p.browserOf(which);
        p.open(which, resetting.url());
        QTRY_VERIFY_WITH_TIMEOUT(failurePage(browser), 30000);
        const int tries = resetting.connections;
        QElapsedTimer asked;
        asked.start();
        if (byKey)
            QTest::keyClick(browser->view()->focusProxy() ? browser->view()->focusProxy() : browser->view(),
                            Qt::Key_F5);
        else
            QTest::mouseClick(failurePage(browser)->findChild<QPushButton *>(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(resetting.connections > tries, 10000);
        // Well before the first wait (3 s) is over.
        QVERIFY2(asked.elapsed() < 2500, qPrintable(QString::number(asked.elapsed())));
        QTRY_VERIFY_WITH_TIMEOUT(failurePage(browser), 10000);
    }

    // A game page that has loaded keeps its page when its server goes: the
    // game reconnects by itself. A load that then fails (F5) shows the
    // failure, and the game comes back with its server.
    void gameServerGoesDuringPlay()
    {
        const int port = freePort();
        auto server = std::make_unique<FixtureServer>(port);
        server->page("/play", "<title>game</title>the game");
        ProgramWindows p;
        WebBrowser *browser = p.game.WebBrowser1;
        p.open(ProgramWindows::Game, QString::fromStdString(server->url("/play")));
        QTRY_VERIFY_WITH_TIMEOUT(browser->page()->title() == "game" && browser->ReadyState() == 4, 30000);

        server.reset();
        QTest::qWait(1000);
        QVERIFY(!failurePage(browser));
        QCOMPARE(browser->page()->title(), QStringLiteral("game"));

        QTest::keyClick(browser->view()->focusProxy() ? browser->view()->focusProxy() : browser->view(), Qt::Key_F5);
        QTRY_VERIFY_WITH_TIMEOUT(failurePage(browser), 30000);
        // The game window's own keys and menus still answer, with the
        // failure page's button in focus.
        QPushButton *retry = failurePage(browser)->findChild<QPushButton *>();
        retry->setFocus();
        QTest::keyClick(retry, Qt::Key_F9);
        QTRY_VERIFY(!p.game.isVisible());
        p.game.N2->trigger();
        QTRY_VERIFY(p.game.isVisible());

        server = std::make_unique<FixtureServer>(port);
        server->page("/play", "<title>game</title>the game");
        QTRY_VERIFY_WITH_TIMEOUT(!failurePage(browser) && browser->page()->title() == "game", 10000);
    }
};

VELDMOOR_TEST_MAIN(TestFailedLoads)
#include "tst_failedloads.moc"
