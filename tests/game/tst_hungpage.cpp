#include "tests/game/gameprocess.h"
#include "tests/support/fixtureserver.h"
#include "tests/support/testmain.h"

#include <httplib.h>

namespace {

// Loops forever once the window has dressed it (the game window's script
// styles the body and reads the title) and it has told the server so.
const char *kHungPage = R"(<title>hung</title><body>hung<script>
let hung = false;
const hang = () => hung || (hung = setTimeout(() => fetch('/hung').then(() => { for (;;) {} }), 200));
new MutationObserver(hang).observe(document.body, { attributes: true });
if (location.search === '?launcher') addEventListener('load', hang);
</script></body>)";
// Tells the server it runs.
const char *kLivePage = R"(<title>live</title><script>
addEventListener('load', () => fetch('/live'));</script>live)";

} // namespace

// A page whose script never returns freezes its own process, never the
// program: the windows, their buttons, keys, menus and the tray go on.
class TestHungPage : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        server = std::make_unique<FixtureServer>();
        served = 0;
        server->page("/hung", "");
        server->page("/live", "");
        // The third load is a page that runs; every other one hangs.
        server->handle("/page", [this](const httplib::Request &, httplib::Response &res) {
            res.set_content(++served == 3 ? kLivePage : kHungPage, "text/html");
        });
        home = std::make_unique<QTemporaryDir>();
    }

    // In the game window: F9 and the tray icon hide and bring the window back,
    // F5 and the menu's "刷新" bring the page back in a process of its own, the
    // close button asks and ends the program.
    void gameWindowStaysInHand()
    {
        Game game(home->path(), 3, server->url("/page"));
        const QPoint close = game.point(QStringLiteral("close"));
        QVERIFY(!close.isNull());
        QVERIFY(hangs(1));
        const QPoint page = close - QPoint(400, -200);

        xdo(click(page));
        xdo({"key", "F9"});
        QTRY_VERIFY_WITH_TIMEOUT(game.lines.last().startsWith("tray "), 10000);
        xdo(click(game.point(QStringLiteral("tray"))));
        QTRY_VERIFY2_WITH_TIMEOUT(game.lines.last().startsWith("close "), qPrintable(game.lines.join(" / ")), 10000);

        xdo(click(page));
        xdo({"key", "F5"});
        QVERIFY(hangs(2));

        // The title bar's menu button; its first item is "刷新".
        xdo(click(close - QPoint(93, 0)));
        QTest::qWait(800);
        xdo({"key", "Down", "Return"});
        QTRY_COMPARE_WITH_TIMEOUT(server->requestsTo("/live").size(), size_t(1), 20000);

        xdo(click(page));
        xdo({"key", "F5"});
        QVERIFY(hangs(3));
        xdo(click(close));
        QTest::qWait(1500);
        xdo({"key", "Return"}); // the question's "Yes"
        QVERIFY(game.endsWithCode0());
    }

    // In the launcher: its close button ends the program.
    void launcherCloses()
    {
        Game game(home->path(), QStringLiteral("launcher"), server->url("/page?launcher"));
        const QPoint close = game.point(QStringLiteral("close"));
        QVERIFY(!close.isNull());
        QVERIFY(hangs(1));
        xdo(click(close));
        QVERIFY(game.endsWithCode0());
    }

private:
    // The page has told the server it loaded for the count-th time, and then
    // went into its loop.
    bool hangs(size_t count)
    {
        if (!QTest::qWaitFor([&] { return server->requestsTo("/hung").size() == count; }, 30000))
            return false;
        QTest::qWait(1000);
        return true;
    }

    std::unique_ptr<FixtureServer> server;
    std::unique_ptr<QTemporaryDir> home;
    std::atomic<int> served = 0;
};

VELDMOOR_TEST_MAIN(TestHungPage)
#include "tst_hungpage.moc"
