#include "brokenserver.h"
#include "programwindows.h"
#include "tests/support/fixtureserver.h"
#include "tests/support/testmain.h"

#include <atomic>
#include <httplib.h>

namespace {

constexpr int kMegabyte = 1 << 20;

const char *const kThrowEverywhere = R"(<title>throws</title><script>
window.onerror = () => { throw new Error('onerror'); };
for (const key in window)
    if (key.startsWith('on') && key !== 'onerror')
        try { window[key] = () => { throw new Error(key); }; } catch (e) {}
for (const key in document)
    if (key.startsWith('on'))
        try { document[key] = () => { throw new Error(key); }; } catch (e) {}
for (const type of ['DOMContentLoaded', 'load', 'readystatechange', 'beforeunload', 'unload', 'pagehide', 'resize', 'scroll', 'focus', 'blur', 'visibilitychange'])
    addEventListener(type, () => { throw new Error(type); });
Object.defineProperty(document, 'body', { get() { throw new Error('body'); } });
Object.defineProperty(document, 'title', { get() { throw new Error('title'); }, set() { throw new Error('title'); } });
setInterval(() => { throw new Error('timer'); }, 50);
Promise.reject(new Error('unhandled'));
throw new Error('top level');
</script>)";

} // namespace

// Whatever a page or an address holds, the launcher and the game window go
// on: no crash, no hang, and the window still loads an ordinary page after.
class TestBadInput : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        server.page("/alive", "<title>alive</title>alive");
        server.page("/game", "<title>game</title>game");
        server.page("/start", "<title>start</title>start");
        server.handle("/go", [](const httplib::Request &req, httplib::Response &res) {
            res.set_content("<title>go</title><script>setTimeout(() => { location.href = " + req.get_param_value("to")
                                + "; }, 100);</script>",
                            "text/html");
        });
        server.page("/megatitle", "<title>" + std::string(3 * kMegabyte, 'T') + "</title>x");
        server.page("/growingtitle", R"(<title>t</title><script>
let round = 0;
const timer = setInterval(() => {
    document.title = String.fromCharCode(0xD800, 0) + 'x'.repeat(4 * 1024 * 1024) + round;
    if (++round === 8) clearInterval(timer);
}, 100);</script>)");
        server.page("/throws", kThrowEverywhere);
        server.page("/nobody", "<title>nobody</title><script>document.documentElement.remove();</script>");
        server.page("/frameset", "<title>frames</title><frameset cols='50%,*'><frame src='/throws'>"
                                 "<frame src='/nobody'></frameset>");
        server.page("/garbage", std::string("\0\xff\xfe<\x01\x80\xc0</html><title", 14) + std::string(kMegabyte, '\0'));
        server.handle("/forever", [this](const httplib::Request &, httplib::Response &res) {
            res.set_chunked_content_provider("text/html", [this](size_t, httplib::DataSink &sink) {
                static const std::string chunk = "<title>forever</title><p>still loading";
                if (stopping || !sink.write(chunk.data(), chunk.size()))
                    return false;
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                return true;
            });
        });
    }
    void cleanupTestCase() { stopping = true; }

    // Addresses reach the launcher typed into its test-mode box or from the
    // login page's script. expectGame: 1 when they must hand over to the game
    // window, 0 when they must not.
    void badAddress_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pageExpression");
        QTest::addColumn<int>("expectGame");
        const QString base = q(server.url(""));
        const QString link = "client://loadgame|";
        const QString big(4 * kMegabyte, 'a');
        QTest::newRow("4 MB address") << base + "/big?" + big << "" << 0;
        QTest::newRow("4 MB load-game link") << link + base + "/game?" + big << "" << 1;
        // The engine loads no address over 2 MB, so such a link hands nothing over.
        QTest::newRow("load-game marker at the very end of 4 MB") << base + "/x?" + big + link << "" << 0;
        QTest::newRow("open mode at the very end") << base + "/game?openmode=1"
                                                   << "" << 1;
        QTest::newRow("NUL characters") << base + "/a" + QChar(0) + "b?c=" + QChar(0) << "" << 0;
        QTest::newRow("NUL in a load-game link") << link + base + "/game" + QChar(0) + "x"
                                                 << "" << 1;
        QTest::newRow("invalid UTF-16") << base + "/" + QChar(0xD800) + "x" + QChar(0xDFFF) << "" << 0;
        QTest::newRow("invalid UTF-16 in a load-game link") << link + base + "/game?" + QChar(0xDC00) << "" << 1;
        // The marker counts only after the link's first character.
        QTest::newRow("marker alone, 17 bytes") << "lient://loadgame|"
                                                << "" << 0;
        QTest::newRow("load-game link of 18 bytes") << "client://loadgame|"
                                                    << "" << 1;
        // A game address that is no web address starts no game.
        QTest::newRow("load-game link of 19 bytes") << "client://loadgame|x"
                                                    << "" << 0;
        QTest::newRow("malformed percent-escapes") << base + "/%zz%%%4?a=%E4%B8&b=%00&c=%"
                                                   << "" << 0;
        QTest::newRow("escaped marker is no hand-over") << base + "/x?client%3A%2F%2Floadgame%7Cx"
                                                        << "" << 0;
        QTest::newRow("malformed escapes in a load-game link") << link + base + "/game?%E4%B8%"
                                                               << "" << 1;
        QTest::newRow("page: 3 MB load-game link") << ""
                                                   << "'client://loadgame|" + base + "/game?' + 'x'.repeat(3e6)" << 0;
        QTest::newRow("page: 3 MB address") << ""
                                            << "'" + base + "/big?' + 'x'.repeat(3e6)" << 0;
        QTest::newRow("page: lone surrogates and NUL") << ""
                                                       << "'" + base + "/x\\uD800\\u0000?\\uDFFF'" << 0;
        QTest::newRow("page: load-game link of 18 bytes") << ""
                                                          << "'client://loadgame|'" << 1;
    }
    void badAddress()
    {
        QFETCH(QString, typed);
        QFETCH(QString, pageExpression);
        QFETCH(int, expectGame);
        ProgramWindows p;
        if (!typed.isEmpty()) {
            p.open(ProgramWindows::Launcher, typed);
        } else {
            p.open(ProgramWindows::Launcher,
                   q(server.url("/go?to=")) + QString::fromLatin1(QUrl::toPercentEncoding(pageExpression)));
            QTRY_VERIFY_WITH_TIMEOUT(!server.requestsTo("/go").empty(), 15000);
        }
        if (expectGame)
            QTRY_VERIFY_WITH_TIMEOUT(p.game.isVisible(), 15000);
        else
            QTest::qWait(1500);
        QCOMPARE(p.game.isVisible(), bool(expectGame));
        QVERIFY(stillServes(p.shownBrowser(), q(server.url("/alive"))));
    }

    // Pages that misbehave, in each window.
    void badPage_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<QString>("path");
        for (const auto &[window, name] :
             {std::pair(ProgramWindows::Launcher, "launcher"), std::pair(ProgramWindows::Game, "game window")}) {
            for (const char *path :
                 {"/megatitle", "/growingtitle", "/throws", "/nobody", "/frameset", "/garbage", "/forever", "reset"})
                QTest::newRow(qPrintable(QString("%1 %2").arg(name, path))) << int(window) << QString(path);
        }
    }
    void badPage()
    {
        QFETCH(int, window);
        QFETCH(QString, path);
        BrokenServer resetting(BrokenServer::ResetAtRequest);
        ProgramWindows p;
        const auto which = ProgramWindows::Window(window);
        p.open(which, path == "reset" ? resetting.url() : q(server.url(path.toStdString())));
        WebBrowser *browser = p.browserOf(which);
        // Let the page do its worst for a while; a page that never finishes
        // is left loading.
        QTest::qWait(2500);
        QVERIFY(browser->window()->isVisible());
        QVERIFY(stillServes(browser, q(server.url("/alive"))));
    }

private:
    FixtureServer server;
    std::atomic<bool> stopping = false;
};

VELDMOOR_TEST_MAIN(TestBadInput)
#include "tst_badinput.moc"
