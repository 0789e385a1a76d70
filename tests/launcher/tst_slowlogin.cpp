#include "game/GameForm.h"
#include "launcherfixture.h"
#include "tests/support/fixtureserver.h"
#include "tests/support/testmain.h"

#include <QElapsedTimer>
#include <QNetworkProxy>
#include <atomic>
#include <httplib.h>

namespace {

// After it loaded, the page turns its frame blank and a moment later hands
// over, if it is still there.
const char *kLateFramePage = R"(<!doctype html><body><p id=partner>partner</p><iframe src=/frame></iframe><script>
onload = () => setTimeout(() => {
    document.querySelector('iframe').src = 'about:blank';
    setTimeout(() => {
        if (document.getElementById('partner'))
            location.href = 'client://loadgame|http://game.login.example/game';
    }, 500);
}, 300);
</script></body>)";

// A launcher of a channel of slowlogin.tsv with the game window it hands over to.
struct Program {
    TForm1 launcher;
    TForm2 game{TestProfile()};
    explicit Program(std::int32_t channel) : launcher(TestProfile(), channel)
    {
        launcher.setGameWindow(&game);
        launcher.show();
    }
    QString text(const QString &expression) { return pageText(launcher.WebBrowser1, expression); }
};

} // namespace

class TestSlowLogin : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The channels' hosts are reached through the fixture server as a proxy.
        QNetworkProxy::setApplicationProxy(
            QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", quint16(server.port())));
        // The login page of channel 2 comes when the test lets it.
        server.handle("http://slow\\.login\\.example/login", [this](const httplib::Request &, httplib::Response &res) {
            loginAsked = true;
            for (int i = 0; i < 3000 && !loginReleased; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            res.set_content("<!doctype html><body><p id=partner>login page</p></body>", "text/html");
        });
        server.page("http://late\\.login\\.example/login", kLateFramePage);
        server.page("http://late\\.login\\.example/frame", "frame");
        server.page("http://game\\.login\\.example/game", "<title>game</title>game");
    }
    void init()
    {
        server.clearRequests();
        loginAsked = false;
        loginReleased = false;
    }
    void cleanup() { loginReleased = true; }

    // The blank page shows the loading notice while the partner's server
    // takes its time; the login page then replaces it and keeps its own text.
    void noticeWhileTheLoginPageLoads()
    {
        Program program(2);
        QTRY_VERIFY_WITH_TIMEOUT(loginAsked, 15000);
        QTRY_COMPARE_WITH_TIMEOUT(program.text("document.body.innerText"), QString("loading……"), 10000);
        QCOMPARE(program.text("getComputedStyle(document.body).backgroundColor"), QString("rgb(14, 9, 5)"));
        QVERIFY(!LoadingNoticePending);
        loginReleased = true;
        QTRY_COMPARE_WITH_TIMEOUT(program.text("document.body.innerText"), QString("login page"), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(!program.launcher.WebBrowser1->Busy(), 15000);
        QCOMPARE(program.text("document.body.innerText"), QString("login page"));
    }

    // The page-script links open while the login page has not come yet: each
    // address reaches its server within a second of the click.
    void quickLinksWhileTheLoginPageLoads()
    {
        Program program(2);
        QTRY_VERIFY_WITH_TIMEOUT(loginAsked, 15000);
        for (const LinkColumn column : kColumns) {
            const std::string link = address(2, column).toStdString();
            const auto reached = [&] {
                const auto requests = server.requests();
                return std::any_of(requests.begin(), requests.end(), [&](const auto &r) { return r.target == link; });
            };
            QElapsedTimer clock;
            clock.start();
            QTest::mouseClick(buttonOf(program.launcher, column), Qt::LeftButton, {}, QPoint(60, 30));
            QTRY_VERIFY_WITH_TIMEOUT(reached(), 5000);
            qInfo("%s reached the server %lld ms after the click", link.c_str(), clock.elapsed());
            QVERIFY2(clock.elapsed() < 1000, link.c_str());
        }
        QVERIFY(program.launcher.WebBrowser1->Busy());
    }

    // A blank frame that the partner's page adds after it loaded does not
    // bring the notice: the page stays as it is and hands over.
    void lateBlankFrameKeepsThePartnersPage()
    {
        Program program(4);
        QTRY_VERIFY_WITH_TIMEOUT(program.game.Started, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!server.requestsTo("http://game.login.example/game").empty(), 20000);
        QVERIFY(!LoadingNoticePending);
    }

private:
    FixtureServer server;
    std::atomic<bool> loginAsked = false;
    std::atomic<bool> loginReleased = false;
};

VELDMOOR_TEST_MAIN(TestSlowLogin)
#include "tst_slowlogin.moc"
