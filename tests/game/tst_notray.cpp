// On a desktop without a system tray, hiding to the tray would leave the game
// window unreachable: F9 minimises it instead, and the taskbar brings it back.
// The page is told it is hidden, and shown again when the window is back.
// The test runs the game window on an X server of its own with a window
// manager and no tray host.
#include "tests/support/fixtureserver.h"

#include <QProcess>
#include <QTemporaryFile>
#include <QtTest>

namespace {

QString run(const QProcessEnvironment &env, const QString &program, const QStringList &args)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

} // namespace

class TestNoTray : public QObject
{
    Q_OBJECT
private slots:
    void f9MinimisesAndTheTaskbarRestores()
    {
        FixtureServer server;
        // The page says its state when it starts and at each change, numbered:
        // two requests in flight may arrive either way round.
        server.page("/game", "<title>Game</title><body>game<script>var n = 0; function say() {"
                             " fetch('/seen?' + (++n) + '-' + document.visibilityState); } say();"
                             " document.addEventListener('visibilitychange', say);</script></body>");
        server.page("/seen", "");
        // The states said after the `after`th, once every one before has arrived.
        const auto seen = [&server](int after = 0) {
            QMap<int, QString> numbered;
            for (const FixtureServer::Request &request : server.requestsTo("/seen")) {
                const QString said = QString::fromStdString(request.target).section('?', 1);
                numbered.insert(said.section('-', 0, 0).toInt(), said.section('-', 1));
            }
            if (numbered.isEmpty() || numbered.lastKey() != numbered.size())
                return QStringList{};
            return QStringList(numbered.values().mid(after));
        };

        QTemporaryFile displayFile;
        QVERIFY(displayFile.open());
        QProcess xvfb;
        xvfb.setStandardOutputFile(displayFile.fileName());
        xvfb.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp", "-noreset"});
        QVERIFY(xvfb.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(displayFile.size() > 0, 10000);
        const QString display = ":" + QString::fromLatin1(displayFile.readAll()).trimmed();

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display);
        QProcess wm;
        wm.setProcessEnvironment(env);
        wm.start("openbox", {});
        QVERIFY(wm.waitForStarted());

        QProcess game;
        game.setProcessEnvironment(env);
        game.start(GAME_PROGRAM, {"3", QString::fromStdString(server.url("/game"))});
        QVERIFY(game.waitForStarted());
        QString out;
        QTRY_VERIFY_WITH_TIMEOUT((out += QString::fromUtf8(game.readAllStandardOutput())).contains("close"), 60000);
        QVERIFY(!out.contains("tray"));

        const QString window
            = run(env, "xdotool", {"search", "--onlyvisible", "--name", "^Veldmoor$"}).section('\n', 0, 0);
        QVERIFY(!window.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(seen().endsWith(QStringLiteral("visible")), 10000);
        const int shown = int(seen().size());
        run(env, "xdotool", {"windowactivate", "--sync", window});
        run(env, "xdotool", {"key", "--window", window, "F9"});
        // Minimised, not hidden: the window keeps its taskbar entry.
        QTRY_VERIFY_WITH_TIMEOUT(run(env, "xprop", {"-id", window, "_NET_WM_STATE"}).contains("_NET_WM_STATE_HIDDEN"),
                                 20000);
        QVERIFY(run(env, "xprop", {"-id", window, "_NET_WM_STATE"}).contains("HIDDEN"));
        QVERIFY(!run(env, "xprop", {"-id", window, "_NET_WM_STATE"}).contains("SKIP_TASKBAR"));
        QTRY_COMPARE_WITH_TIMEOUT(seen(shown), QStringList{"hidden"}, 10000);
        // The taskbar entry's click.
        run(env, "xdotool", {"windowactivate", "--sync", window});
        QTRY_VERIFY_WITH_TIMEOUT(!run(env, "xprop", {"-id", window, "_NET_WM_STATE"}).contains("_NET_WM_STATE_HIDDEN"),
                                 20000);
        QVERIFY(!run(env, "xdotool", {"search", "--onlyvisible", "--name", "^Veldmoor$"}).isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(seen(shown), (QStringList{"hidden", "visible"}), 10000);

        game.kill();
        game.waitForFinished();
        wm.kill();
        wm.waitForFinished();
        xvfb.kill();
        xvfb.waitForFinished();
    }
};

QTEST_GUILESS_MAIN(TestNoTray)
#include "tst_notray.moc"
