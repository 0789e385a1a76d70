// Players behind a proxy: the program's pages, their files, the game's
// request at the hand-over, a quick link's window and the Flash content go
// through the proxy the desktop names.
#include "tests/support/fixtureserver.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <httplib.h>

class TestProxy : public QObject
{
    Q_OBJECT
private slots:
    // The partner's hosts are names only the proxy knows: a request that
    // went around it would find no server.
    void pagesGoThroughTheDesktopsProxy_data()
    {
        QTest::addColumn<QString>("variable");
        QTest::newRow("http_proxy") << "http_proxy";
        QTest::newRow("all_proxy") << "all_proxy";
    }
    void pagesGoThroughTheDesktopsProxy()
    {
        QFETCH(QString, variable);
        FixtureServer proxy;
        const std::string login = "http://www.partner.proxy-only.test/login";
        const std::string game = "http://s1.game.proxy-only.test/play";
        const std::string movie = "http://s1.game.proxy-only.test/video-js.swf";
        const std::string recharge = "http://pay.partner.proxy-only.test/recharge";
        // The hand-over waits a little, for the quick link's window to open first.
        proxy.page(login, "<title>login</title><img src='/logo.png'>"
                          "<form method=post action='client://loadgame|"
                              + game
                              + "'><input name=token value=signed></form>"
                                "<script>onload = () => setTimeout(() => document.forms[0].submit(), 2000)</script>");
        proxy.page("http://www.partner.proxy-only.test/logo.png", "", "image/png");
        proxy.page(game, "<title>game</title><object type='application/x-shockwave-flash' data='/video-js.swf'"
                         " width='480' height='270'></object>");
        QFile swf(QStringLiteral(FLASH_CONTENT_DIR "/videojs-swf/dist/video-js.swf"));
        QVERIFY(swf.open(QIODevice::ReadOnly));
        proxy.page(movie, swf.readAll().toStdString(), "application/x-shockwave-flash");
        proxy.page(recharge, "<title>recharge</title>recharge");

        QTemporaryDir home;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VELDMOOR_TEST_HOME", home.path());
        for (const char *name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY",
                                 "no_proxy", "NO_PROXY", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION"})
            env.remove(name);
        env.insert(variable, QStringLiteral("http://127.0.0.1:%1").arg(proxy.port()));
        QProcess program;
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QStringLiteral(GAME_PROGRAM),
                      {"launcher", QString::fromStdString(login), QString::fromStdString(recharge)});
        QVERIFY(program.waitForStarted());

        const auto asked = [&](const std::string &address, const char *method) {
            const auto requests = proxy.requestsTo(address);
            return std::any_of(requests.begin(), requests.end(),
                               [&](const FixtureServer::Request &r) { return r.method == method; });
        };
        QTRY_VERIFY_WITH_TIMEOUT(asked(game, "POST"), 60000);
        QVERIFY(asked(login, "GET"));
        QVERIFY(asked("http://www.partner.proxy-only.test/logo.png", "GET"));
        QVERIFY(asked(recharge, "GET"));
        QTRY_VERIFY_WITH_TIMEOUT(asked(movie, "GET"), 30000);
        QCOMPARE(proxy.requestsTo(game).back().body, std::string("token=signed"));
        program.kill();
        program.waitForFinished();
    }
};

QTEST_GUILESS_MAIN(TestProxy)
#include "tst_proxy.moc"
