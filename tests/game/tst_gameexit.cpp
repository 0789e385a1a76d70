#include "tests/support/fixtureserver.h"
#include "tests/support/testmain.h"

#include <QProcess>

namespace {

// The page sets a lasting cookie as soon as it runs.
const char *kGamePage = R"(<!DOCTYPE html><html><head><title>Dragon Keep</title></head><body>
<script>document.cookie = 'hero=ann; max-age=3600; path=/';</script>game</body></html>)";

// Real X input; the test keeps handling events while it is delivered.
void xdo(const QStringList &args)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), args);
    QVERIFY(QTest::qWaitFor([&] { return xdotool.state() == QProcess::NotRunning; }, 20000));
}

// The game program in its own process, on a home shared between runs.
struct Game {
    QProcess process;
    QStringList lines;
    explicit Game(const QString &home, int channel, const std::string &url)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VELDMOOR_TEST_HOME"), home);
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QObject::connect(&process, &QProcess::readyReadStandardOutput, &process, [this] {
            while (process.canReadLine())
                lines << QString::fromUtf8(process.readLine()).trimmed();
        });
        process.start(QStringLiteral(GAME_PROGRAM), {QString::number(channel), QString::fromStdString(url)});
    }
    ~Game()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }
    // Waits for a report and gives its point.
    QPoint point(const QString &what)
    {
        QPoint at;
        (void)QTest::qWaitFor([&] {
            for (const QString &line : lines) {
                const QStringList parts = line.split(QLatin1Char(' '));
                if (parts.value(0) == what)
                    at = QPoint(parts.value(1).toInt(), parts.value(2).toInt());
            }
            return !at.isNull();
        }, 30000);
        return at;
    }
    bool endsWithCode0()
    {
        const bool ended = QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 30000);
        return ended && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }
};

QStringList click(QPoint at, const char *button = "1")
{
    return {"mousemove", QString::number(at.x()), QString::number(at.y()), "sleep", "0.3", "click", button};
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

    // The tray menu's "退出" ends at once.
    void trayExitEndsAtOnce()
    {
        Game game(home->path(), 3, server->url("/game"));
        const QPoint close = game.point(QStringLiteral("close"));
        QVERIFY(!close.isNull());
        xdo(click(close - QPoint(400, 0)));
        xdo({"key", "F9"});
        const QPoint tray = game.point(QStringLiteral("tray"));
        QVERIFY(!tray.isNull());
        xdo(click(tray, "3"));
        QTest::qWait(800);
        xdo({"key", "Down", "Return"});
        QVERIFY(game.endsWithCode0());
    }

private:
    std::unique_ptr<FixtureServer> server;
    std::unique_ptr<QTemporaryDir> home;
};

VELDMOOR_TEST_MAIN(TestGameExit)
#include "tst_gameexit.moc"
