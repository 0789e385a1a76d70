#include "browser/webbrowser.h"
#include "tests/support/testmain.h"

#include <QProcess>
#include <QWebEnginePage>
#include <httplib.h>

// The demo partner site as the client meets it: the real program on a free
// port, asked over HTTP and shown in the real engine.
class TestDemoSite : public QObject
{
    Q_OBJECT

    QProcess m_site;
    // Stays 0 until the site has reported the port it listens on.
    int m_port = 0;

    std::string loadGameLink() const
    {
        return "client://loadgame|http://127.0.0.1:" + std::to_string(m_port) + "/game?server=1";
    }

private slots:
    void initTestCase()
    {
        // The program is given port 0 and prints the real one as its first line of output. The
        // tests can't connect until that line has been read.
        m_site.start(DEMOSITE_PROGRAM, {"0"});
        QVERIFY(m_site.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(m_site.canReadLine(), 10000);
        m_port = m_site.readLine().trimmed().toInt();
        // toInt gives 0 for text that isn't a number, so this also catches an unexpected first
        // line.
        QVERIFY(m_port > 0);
    }
    void cleanupTestCase()
    {
        // Asks the site to end and waits for it; a QProcess destroyed while its program still runs
        // would kill it.
        m_site.terminate();
        m_site.waitForFinished();
    }

    void logInAndHandOver_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("autoEnter");
        QTest::addColumn<bool>("remember");
        QTest::newRow("button") << "/login" << false << true;
        QTest::newRow("script") << "/quick" << true << true;
        QTest::newRow("button, not remembered") << "/login" << false << false;
    }
    // Follows one login through plain HTTP: the form, the post to the row's path, the cookie that
    // comes back, the game page opened with that cookie, and the login page visited again.
    void logInAndHandOver()
    {
        QFETCH(QString, path);
        QFETCH(bool, autoEnter);
        QFETCH(bool, remember);
        httplib::Client client("127.0.0.1", m_port);

        const auto login = client.Get("/login");
        QVERIFY(login);
        QCOMPARE(login->status, 200);
        QVERIFY(login->body.find("<form") != std::string::npos);
        QVERIFY(login->body.find("name=\"password\"") != std::string::npos);
        QVERIFY(login->body.find("name=\"remember\" value=\"1\" checked") != std::string::npos);

        // The name decodes to "<b>Ash & Ärger": %3C and %3E are the angle brackets, + is a space,
        // %26 the ampersand and %C3%84 the two UTF-8 bytes of Ä. It tests form decoding and HTML
        // escaping together. Browsers leave an unticked box out of the form, so "not remembered"
        // sends no field instead of a zero.
        const std::string form
            = std::string("name=%3Cb%3EAsh+%26+%C3%84rger&password=x") + (remember ? "&remember=1" : "");
        const auto posted = client.Post(path.toStdString(), form, "application/x-www-form-urlencoded");
        QVERIFY(posted);
        QCOMPARE(posted->status, 200);
        const std::string cookie = posted->get_header_value("Set-Cookie");
        QVERIFY(cookie.starts_with("vm_session="));
        // Remembered for 30 days, or a session cookie that ends with the browser.
        QCOMPARE(cookie.find("; Max-Age=2592000;") != std::string::npos, remember);
        // The lifetime is given by Max-Age alone, 30 days of 86400 seconds making 2592000. A
        // cookie with neither attribute ends with the browser session.
        QVERIFY(cookie.find("Expires=") == std::string::npos);
        QVERIFY(posted->body.find("&lt;b&gt;Ash &amp; Ärger") != std::string::npos);
        // Together with the check above, the name must appear escaped and its raw tag nowhere on
        // the page.
        QVERIFY(posted->body.find("<b>") == std::string::npos);
        QVERIFY(posted->body.find("<form method=\"post\" action=\"" + loadGameLink() + "\">") != std::string::npos);
        // Only the /quick answer carries this mark; after /login the player still has to press the
        // button.
        QCOMPARE(posted->body.find("data-auto-enter=\"1\"") != std::string::npos, autoEnter);

        // The session is what the game page greets: the player's name, escaped.
        const httplib::Headers session{{"Cookie", cookie.substr(0, cookie.find(';'))}};
        // The game page must answer a plain visit and a form post alike, as the hand-over can
        // arrive either way. Both requests send only the name=value part of the cookie, cut at the
        // first semicolon, since attributes such as Max-Age are never sent back to a server.
        for (const auto &game :
             {client.Get("/game?server=1", session),
              client.Post("/game?server=1", session, "server=1", "application/x-www-form-urlencoded")}) {
            QVERIFY(game);
            QCOMPARE(game->status, 200);
            QVERIFY(game->body.find("<canvas") != std::string::npos);
            QVERIFY(game->body.find("<title>Veldmoor") != std::string::npos);
            QVERIFY(game->body.find("data-player=\"&lt;b&gt;Ash &amp; Ärger\"") != std::string::npos);
        }
        // With a live session the login page offers the load-game link straight away.
        const auto again = client.Get("/login", session);
        QVERIFY(again && again->body.find(loadGameLink()) != std::string::npos);
    }

    void pagesAndAssets_data()
    {
        // Assets may be cached for a day, 86400 seconds, while pages are marked no-store. The last
        // column is a piece of text that shows the right content came back.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("cacheControl");
        QTest::addColumn<QString>("contains");
        QTest::newRow("game script") << "/assets/game.js"
                                     << "public, max-age=86400"
                                     << "getContext(\"2d\")";
        QTest::newRow("style sheet") << "/assets/site.css"
                                     << "public, max-age=86400"
                                     << "--gold";
        QTest::newRow("official site") << "/site"
                                       << "no-store"
                                       << "Official site";
        QTest::newRow("recharge") << "/recharge"
                                  << "no-store"
                                  << "Recharge";
        QTest::newRow("customer service") << "/service"
                                          << "no-store"
                                          << "Customer service";
        QTest::newRow("forum") << "/forum"
                               << "no-store"
                               << "Forum";
    }
    void pagesAndAssets()
    {
        QFETCH(QString, path);
        QFETCH(QString, cacheControl);
        QFETCH(QString, contains);
        httplib::Client client("127.0.0.1", m_port);
        const auto page = client.Get(path.toStdString());
        QVERIFY(page);
        QCOMPARE(page->status, 200);
        QCOMPARE(QString::fromStdString(page->get_header_value("Cache-Control")), cacheControl);
        QVERIFY(page->body.find(contains.toStdString()) != std::string::npos);
    }

    // In the launcher's page area the login page fits without scrolling, and
    // both ways in reach the load-game link.
    void handOverInTheEngine_data() { logInAndHandOver_data(); }
    void handOverInTheEngine()
    {
        QFETCH(bool, autoEnter);
        QWidget window;
        window.resize(675, 360);
        auto *browser = new WebBrowser(TestProfile(), &window);
        browser->resize(675, 360);
        window.show();
        QList<NavigationRequest> handOvers;
        // Connected before the first Navigate so no request is missed. Cancelling keeps the engine
        // from following an address that is meant for the client.
        connect(browser, &WebBrowser::BeforeNavigate2, &window, [&](NavigationRequest &r) {
            if (r.Url.startsWith("client://")) {
                r.Cancel = true;
                handOvers << r;
            }
        });
        // Starting from /logout, which has to land on /login, gives each row the login form even
        // if an earlier row left a session in the profile.
        browser->Navigate(QString("http://127.0.0.1:%1/logout").arg(m_port));
        QTRY_VERIFY_WITH_TIMEOUT(browser->LocationURL().endsWith("/login") && browser->ReadyState() == 4, 20000);

        // The script's answer arrives later through the callback. Until then the variant is
        // invalid, so the test waits for any answer first and checks its value afterwards.
        QVariant fits;
        browser->runProgramScript("document.documentElement.scrollWidth <= 675 && "
                                  "document.documentElement.scrollHeight <= 360",
                                  [&](const QVariant &v) { fits = v; });
        QTRY_VERIFY(fits.isValid());
        QVERIFY(fits.toBool());

        // The secondary button is the quick way in, the other one the ordinary login.
        browser->runScript("document.getElementById('name').value = 'Ash';"
                           "document.querySelector('button"
                           + QString(autoEnter ? ".secondary" : ":not(.secondary)") + "').click();");
        // The ordinary login stops at a welcome page, whose enter button must be clicked. The wait
        // for its title makes sure that button is there before the script looks for it.
        if (!autoEnter) {
            QTRY_VERIFY_WITH_TIMEOUT(browser->ReadyState() == 4 && browser->page()->title().contains("Welcome"), 20000);
            browser->runScript("document.getElementById('enter').click();");
        }
        QTRY_COMPARE_WITH_TIMEOUT(handOvers.size(), 1, 20000);
        QCOMPARE(handOvers[0].Url, QString::fromStdString(loadGameLink()));
        // The enter button submits a form, so its request carries post data; the automatic way
        // opens the link without any.
        QCOMPARE(handOvers[0].PostData.isEmpty(), autoEnter);
    }
};

VELDMOOR_TEST_MAIN(TestDemoSite)
#include "tst_demosite.moc"
