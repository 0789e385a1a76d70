#include "browser/browserpage.h"
#include "channels/partnerrules.h"
#include "game/GameForm.h"
#include "launcher/gamehandover.h"
#include "launcher/handover.h"
#include "launcherfixture.h"
#include "tests/support/fixtureserver.h"
#include "tests/support/testmain.h"

#include <QLabel>
#include <QLineEdit>
#include <QWebEnginePage>

namespace {

// A launcher in test mode and the game window it hands over to.
struct Program {
    TForm1 launcher{TestProfile(), 0};
    TForm2 game{TestProfile()};

    Program()
    {
        launcher.setGameWindow(&game);
        launcher.show();
    }
    void open(const QString &address)
    {
        launcher.Edit1->setText(address);
        launcher.Button1Click();
    }
};

} // namespace

class TestHandOver : public QObject
{
    Q_OBJECT
private slots:
    void init() { server = std::make_unique<FixtureServer>(); }
    void cleanup() { server.reset(); }

    // However the login page hands over, the game server receives exactly the
    // game request, once, and the game window replaces the launcher.
    void loginPageHandsOver_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("body");
        const QString link = "client://loadgame|GAME";
        QTest::newRow("link click") << "<a id=go href='" + link
                                           + "'>go</a><script>onload=()=>document.getElementById('go').click()</script>"
                                    << "GET"
                                    << "";
        QTest::newRow("timed script") << "<script>setTimeout(()=>{location.href='" + link + "'},300)</script>"
                                      << "GET"
                                      << "";
        QTest::newRow("capital first letter")
            << "<script>setTimeout(()=>{location.href='Client://loadgame|GAME'},300)</script>"
            << "GET"
            << "";
        QTest::newRow("meta refresh") << "<meta http-equiv=refresh content=\"0;url=" + link + "\">"
                                      << "GET"
                                      << "";
        QTest::newRow("form post") << "<form method=post action='" + link
                                          + "'><input name=user value='ann lee'><input name=key value='a&b'></form>"
                                            "<script>onload=()=>document.forms[0].submit()</script>"
                                   << "POST"
                                   << "user=ann+lee&key=a%26b";
        QTest::newRow("iframe") << "<iframe src='/inner'></iframe>"
                                << "GET"
                                << "";
        QTest::newRow("openmode=1") << "<script>setTimeout(()=>{location.href='GAME&openmode=1'},300)</script>"
                                    << "GET"
                                    << "";
    }
    void loginPageHandsOver()
    {
        QFETCH(QString, html);
        QFETCH(QString, method);
        QFETCH(QString, body);
        const QString game = q(server->url("/game?s=7"));
        server->page("/login", html.replace("GAME", game).toStdString());
        server->page(
            "/inner",
            ("<script>setTimeout(()=>{location.href='client://loadgame|" + game + "'},300)</script>").toStdString());
        server->page("/game", "<title>game</title>game");
        Program p;
        // The game page watches its requests before the game's navigation
        // begins: the windows change places once its request is out.
        auto *gamePage = static_cast<BrowserPage *>(p.game.WebBrowser1->page());
        QStringList watchedWhenNavigating;
        connect(p.game.WebBrowser1, &WebBrowser::BeforeNavigate2, &p.game, [&](NavigationRequest &request) {
            if (request.Url != QLatin1String("about:blank"))
                watchedWhenNavigating << (gamePage->watchesTopLevelRequests() ? "watched" : "unwatched");
        });
        p.open(q(server->url("/login")));
        QTRY_VERIFY_WITH_TIMEOUT(p.game.isVisible(), 15000);
        QCOMPARE(watchedWhenNavigating, QStringList{"watched"});
        QVERIFY(p.launcher.handOver().GameStarted());
        QVERIFY(!p.launcher.isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(server->requestsTo("/game").size(), size_t(1), 15000);
        const auto request = server->requestsTo("/game")[0];
        QCOMPARE(q(request.method), method);
        QCOMPARE(q(request.body), body);
        if (body.isEmpty()) {
            const QString target
                = QTest::currentDataTag() == QByteArray("openmode=1") ? "/game?s=7&openmode=1" : "/game?s=7";
            QCOMPARE(q(request.target), target);
        } else {
            QCOMPARE(q(request.header("Content-Type")), QString("application/x-www-form-urlencoded"));
        }
        QTest::qWait(500);
        QCOMPARE(server->requestsTo("/game").size(), size_t(1));
        // The hidden launcher's page has let its process go.
        QTRY_COMPARE_WITH_TIMEOUT(p.launcher.WebBrowser1->page()->lifecycleState(),
                                  QWebEnginePage::LifecycleState::Discarded, 10000);
        QCOMPARE(p.launcher.WebBrowser1->LocationURL(), QStringLiteral("about:blank"));
        // So have its picture and its window.
        QVERIFY(p.launcher.Image1->pixmap().isNull());
        QVERIFY(!p.launcher.testAttribute(Qt::WA_WState_Created));
        // The game page no longer hands each of its requests to the program.
        QVERIFY(!static_cast<BrowserPage *>(p.game.WebBrowser1->page())->watchesTopLevelRequests());
        // The launcher went back to a blank page; nothing else of it reached the server.
        for (const auto &r : server->requests())
            QVERIFY2(r.path == "/login" || r.path == "/inner" || r.path == "/game" || r.path == "/favicon.ico",
                     r.target.c_str());
    }

    // The game page's process starts once a partner's page is up, not while
    // the launcher is still on its first blank page, where it would slow that
    // page's loading down.
    void gamePagePreparedOnceThePageIsUp()
    {
        server->page("/plain", "<title>plain</title>plain");
        Program p;
        QTRY_VERIFY_WITH_TIMEOUT(!LoadingNoticePending && p.launcher.WebBrowser1->ReadyState() == 4, 15000);
        QTest::qWait(500);
        QCOMPARE(p.game.WebBrowser1->page()->renderProcessPid(), 0);
        p.open(q(server->url("/plain")));
        QTRY_VERIFY_WITH_TIMEOUT(p.game.WebBrowser1->page()->renderProcessPid() > 0, 15000);
        QVERIFY(p.launcher.WebBrowser1->LocationURL().endsWith("/plain"));
    }

    // The game window starts with the rules of the launcher's channel, as
    // the hand-over gives them: here its menus in Traditional Chinese.
    void gameWindowTakesTheLaunchersRules()
    {
        server->page("/game", "<title>game</title>game");
        Program p;
        const PartnerRules &rules = partnerRulesFor(974);
        QVERIFY(rules.traditionalCaptions);
        GameHandOver handOver(&p.launcher, p.launcher.WebBrowser1, rules);
        handOver.setGameWindow(&p.game);
        handOver.Run({ClaimStep::Never, {.channel = 974, .address = q(server->url("/game"))}});
        QTRY_VERIFY_WITH_TIMEOUT(p.game.isVisible(), 15000);
        QCOMPARE(p.game.N3->text(), QStringLiteral("清理快取"));
    }

    void ordinaryNavigationStays()
    {
        server->page("/login", "<a id=go "
                               "href='/next?x=CLIENT://LOADGAME|y'>go</"
                               "a><script>onload=()=>document.getElementById('go').click()</script>");
        server->page("/next", "<title>next</title>next");
        Program p;
        p.open(q(server->url("/login")));
        QTRY_COMPARE_WITH_TIMEOUT(server->requestsTo("/next").size(), size_t(1), 15000);
        QTest::qWait(300);
        QVERIFY(!p.launcher.handOver().GameStarted());
        QVERIFY(p.launcher.isVisible());
        QVERIFY(!p.game.isVisible());
    }

    // Launcher pages get the dark background, lose their scroll bars and get
    // the browser's shift; after the hand-over they get none of these.
    void documentCompleteDressesThePage()
    {
        // Taller than the panel: the page would scroll.
        server->page("/plain", "<!doctype html><title>plain</title>"
                               "<body style='background:white'><div style='height:2000px'>plain</div></body>");
        Program p;
        p.open(q(server->url("/plain")));
        // The blank page before it is dark too, with its loading notice.
        QTRY_VERIFY_WITH_TIMEOUT(p.launcher.WebBrowser1->LocationURL().endsWith("/plain")
                                     && p.launcher.WebBrowser1->ReadyState() == 4,
                                 15000);
        // Says what the page was if it never gets dressed.
        const QString state = "[document.readyState, location.href, String(document.body),"
                              " document.body && getComputedStyle(document.body).backgroundColor].join(' ')";
        QTRY_VERIFY2_WITH_TIMEOUT(pageText(p.launcher.WebBrowser1, state).endsWith(" rgb(14, 9, 5)"),
                                  qPrintable(pageText(p.launcher.WebBrowser1, state)), 15000);
        QCOMPARE(p.launcher.WebBrowser1->pos(), QPoint(-3, -2));
        // Once complete, the page shows no scroll bars, though its title came before.
        QTRY_COMPARE_WITH_TIMEOUT(pageText(p.launcher.WebBrowser1, "document.documentElement.style.overflow"),
                                  QString("hidden"), 15000);
        QCOMPARE(pageText(p.launcher.WebBrowser1, "String(innerWidth - document.documentElement.clientWidth)"),
                 QString("0"));
        // A later title change keeps them hidden.
        p.launcher.WebBrowser1->runScript("document.title='changed'");
        QTRY_COMPARE_WITH_TIMEOUT(pageText(p.launcher.WebBrowser1, "document.title"), QString("changed"), 15000);
        QCOMPARE(pageText(p.launcher.WebBrowser1, "document.documentElement.style.overflow"), QString("hidden"));

        server->page("/game", "<title>game</title>game");
        p.open("client://loadgame|" + q(server->url("/game")));
        QTRY_VERIFY_WITH_TIMEOUT(p.game.isVisible(), 15000);
        QVERIFY(p.launcher.handOver().GameStarted());
        // A page loaded in the launcher after that is left as it is.
        QTRY_COMPARE_WITH_TIMEOUT(p.launcher.WebBrowser1->page()->lifecycleState(),
                                  QWebEnginePage::LifecycleState::Discarded, 10000);
        p.launcher.WebBrowser1->move(-2, -2);
        server->page("/after", "<title>after</title><body style='background:white'>after</body>");
        p.open(q(server->url("/after")));
        QTRY_VERIFY_WITH_TIMEOUT(p.launcher.WebBrowser1->LocationURL().endsWith("/after")
                                     && p.launcher.WebBrowser1->ReadyState() == 4,
                                 15000);
        QTest::qWait(500);
        QCOMPARE(pageText(p.launcher.WebBrowser1, "getComputedStyle(document.body).backgroundColor"),
                 QString("rgb(255, 255, 255)"));
        QCOMPARE(p.launcher.WebBrowser1->pos(), QPoint(-2, -2));
    }

private:
    std::unique_ptr<FixtureServer> server;
};

VELDMOOR_TEST_MAIN(TestHandOver)
#include "tst_handover.moc"
