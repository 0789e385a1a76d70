#include "tests/game/gameprocess.h"
#include "tests/support/fixtureserver.h"
#include "tests/support/testmain.h"

namespace {

// The page sets a lasting cookie as soon as it runs.
const char *kGamePage = R"(<!DOCTYPE html><html><head><title>Dragon Keep</title></head><body>
<script>document.cookie = 'hero=ann; max-age=3600; path=/';</script>game</body></html>)";

// A page that asks for the player's attention without end, with no click:
// `%1` runs every 50 ms from two seconds after it has loaded, once its window
// has shown it (the engine's other work waits while a dialog is up).
QString hostagePage(const QString &each)
{
    return QString("<!DOCTYPE html><title>hostage</title><body>hostage<script>"
                   "onload = () => setTimeout(() => setInterval(() => { %1; }, 50), 2000);</script></body>")
        .arg(each);
}

} // namespace

class TestGameExit : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        server = std::make_unique<FixtureServer>();
        server->page("/game", kGamePage);
        home = std::make_unique<QTemporaryDir>();
    }

    // The close button on channels 887 and 896 ends at once, exit code 0,
    // after the engine has written the cookie the page set a moment before.
    void closeButtonEndsAndKeepsCookies()
    {
        {
            Game game(home->path(), 887, server->url("/game"));
            const QPoint close = game.point(QStringLiteral("close"));
            QVERIFY(!close.isNull());
            QTest::qWait(1000);
            xdo(click(close));
            QVERIFY(game.endsWithCode0());
        }
        server->clearRequests();
        Game again(home->path(), 887, server->url("/game"));
        QVERIFY(!again.point(QStringLiteral("close")).isNull());
        QCOMPARE(server->requestsTo("/game").at(0).header("Cookie"), std::string("hero=ann"));
    }

    // Elsewhere the close button and the system's close request ask first:
    // no keeps the game running, yes ends it with exit code 0.
    void closeAsksFirst()
    {
        Game game(home->path(), 3, server->url("/game"));
        const QPoint close = game.point(QStringLiteral("close"));
        QVERIFY(!close.isNull());
        xdo(click(close));
        QTest::qWait(1500);
        xdo({"key", "Escape"}); // the question's "No"
        QTest::qWait(1000);
        QCOMPARE(game.process.state(), QProcess::Running);
        xdo(click(close - QPoint(400, 0))); // the page gets the focus back
        xdo({"key", "alt+F4"});
        QTest::qWait(1500);
        xdo({"key", "Return"}); // "Yes"
        QVERIFY(game.endsWithCode0());
    }

    // A page's dialogs and windows leave the close button working: it ends
    // the program with exit code 0 while the page goes on asking.
    void closeButtonWorksUnderAPagesLoop_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("each");
        QTest::newRow("alerts in the launcher") << "launcher"
                                                << "alert('hostage')";
        QTest::newRow("questions in the launcher") << "launcher"
                                                   << "confirm('stay?')";
        QTest::newRow("prompts in the launcher") << "launcher"
                                                 << "prompt('name?')";
        QTest::newRow("windows in the launcher") << "launcher"
                                                 << "window.open('/game', '', 'width=5000,height=5000')";
        QTest::newRow("alerts in the game") << "887"
                                            << "alert('hostage')";
    }
    void closeButtonWorksUnderAPagesLoop()
    {
        QFETCH(QString, window);
        QFETCH(QString, each);
        server->page("/hostage", hostagePage(each).toStdString());
        Game game(home->path(), window, server->url("/hostage"));
        const QPoint close = game.point(QStringLiteral("close"));
        QVERIFY(!close.isNull());
        QTest::qWait(4000);
        xdo(click(close));
        QVERIFY(game.endsWithCode0());
    }

    // While a page's dialog is up, F9 hides the game to the tray and the
    // tray menu's "退出" ends the program.
    void hotkeyAndTrayWorkUnderAPagesDialogs()
    {
        server->page("/hostage", hostagePage("alert('hostage')").toStdString());
        Game game(home->path(), 3, server->url("/hostage"));
        const QPoint close = game.point(QStringLiteral("close"));
        QVERIFY(!close.isNull());
        QTest::qWait(4000);
        hideAndExitThroughTray(game, close);
    }

    // The tray menu's "退出" ends at once.
    void trayExitEndsAtOnce()
    {
        Game game(home->path(), 3, server->url("/game"));
        const QPoint close = game.point(QStringLiteral("close"));
        QVERIFY(!close.isNull());
        hideAndExitThroughTray(game, close);
    }

private:
    // F9 hides the game to the tray; the tray menu's "退出" must then end the
    // program with 0.
    static void hideAndExitThroughTray(Game &game, const QPoint &close)
    {
        xdo(click(close - QPoint(400, 0)));
        xdo({"key", "F9"});
        const QPoint tray = game.point(QStringLiteral("tray"));
        QVERIFY(!tray.isNull());
        xdo(click(tray, "3"));
        QTest::qWait(800);
        xdo({"key", "Down", "Return"});
        QVERIFY(game.endsWithCode0());
    }

    std::unique_ptr<FixtureServer> server;
    std::unique_ptr<QTemporaryDir> home;
};

VELDMOOR_TEST_MAIN(TestGameExit)
#include "tst_gameexit.moc"
