// The real program on screens of its own: the launcher where players can reach
// all of it, on common laptop screens, with and without a panel, and scaled.
#include "tests/support/testmain.h"

#include <QProcess>
#include <QRegularExpression>
#include <functional>
#include <memory>

namespace {

QString run(const QString &program, const QStringList &arguments, const QString &display)
{
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", display);
    tool.setProcessEnvironment(environment);
    tool.start(program, arguments);
    tool.waitForFinished(20000);
    return QString::fromUtf8(tool.readAllStandardOutput());
}

// How long a process of this test's may take to show itself: the program
// under the sanitizers, beside other tests on a busy machine, takes far
// longer than a player's start.
constexpr int kStartWait = 90000;

// A process of this test's, ended when the test is done with it. What it
// writes goes to a file, not a pipe (a full pipe would stop it while the
// test waits on another process), and is shown when it fails the test.
struct Child {
    QTemporaryDir scratch;
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
    Child()
    {
        process->setStandardOutputFile(scratch.filePath("output"), QIODevice::Append);
        process->setStandardErrorFile(scratch.filePath("output"), QIODevice::Append);
    }
    // What it has written, its last lines, and whether it still runs.
    QString report() const
    {
        QFile output(scratch.filePath("output"));
        (void)output.open(QIODevice::ReadOnly);
        const QString written = QString::fromUtf8(output.readAll().right(4000));
        const QString state = process->state() == QProcess::NotRunning
                                  ? QStringLiteral("ended with %1 (%2)").arg(process->exitCode()).arg(process->error())
                                  : QStringLiteral("still running");
        return QStringLiteral("%1 %2; it wrote:\n%3").arg(process->program(), state, written);
    }
    ~Child()
    {
        if (process->state() != QProcess::NotRunning) {
            process->terminate();
            if (!process->waitForFinished(10000))
                process->kill();
            process->waitForFinished(5000);
        }
    }
};

// Where `program` shows its first window on `display`, in the screen's
// pixels: once `placed` holds for it, or as it is after a generous wait.
QRect shownWindow(const QString &program, const QStringList &arguments, const QString &display, int scale,
                  const std::function<bool(const QRect &)> &placed)
{
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", display);
    environment.insert("HOME", home.path());
    for (const char *folder :
         {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "VELDMOOR_TEST_HOME"})
        environment.remove(folder);
    environment.insert("QT_SCALE_FACTOR", QString::number(scale));
    Child shown;
    shown.process->setProcessEnvironment(environment);
    shown.process->start(program, arguments);
    if (!shown.process->waitForStarted())
        return {};
    // Placed once, as it is mapped.
    static const QRegularExpression geometry("Position: (-?\\d+),(-?\\d+).*Geometry: (\\d+)x(\\d+)",
                                             QRegularExpression::DotMatchesEverythingOption);
    QRegularExpressionMatch match;
    QRect shownAt;
    // Where it was seen last, placed or not: the caller compares.
    (void)QTest::qWaitFor(
        [&] {
            const QString window
                = run("xdotool", {"search", "--onlyvisible", "--pid", QString::number(shown.process->processId())},
                      display)
                      .section('\n', 0, 0);
            if (window.isEmpty()
                || !(match = geometry.match(run("xdotool", {"getwindowgeometry", window}, display))).hasMatch())
                return false;
            shownAt = QRect(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt(),
                            match.captured(4).toInt());
            return placed(shownAt);
        },
        kStartWait);
    if (!placed(shownAt))
        qWarning().noquote() << "not placed as expected:" << shown.report();
    return shownAt;
}

} // namespace

class TestScreens : public QObject
{
    Q_OBJECT
private slots:
    void launcherFitsTheScreen_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<bool>("panel"); // a 24-pixel panel along the bottom
        QTest::addColumn<int>("scale");
        // In the screen's own pixels: the launcher's position, the game window's geometries.
        QTest::addColumn<QPoint>("position");
        QTest::addColumn<QRect>("game");
        QTest::addColumn<QRect>("gameMaximised");

        QTest::newRow("1920x1080, panel: as designed") << QSize(1920, 1080) << true << 1 << QPoint(360, 125)
                                                       << QRect(192, 106, 1536, 844) << QRect(0, 0, 1920, 1056);
        QTest::newRow("1366x768") << QSize(1366, 768) << false << 1 << QPoint(232, 77) << QRect(137, 77, 1092, 614)
                                  << QRect(0, 0, 1366, 768);
        QTest::newRow("1366x768, panel") << QSize(1366, 768) << true << 1 << QPoint(232, 53)
                                         << QRect(137, 72, 1092, 600) << QRect(0, 0, 1366, 744);
        QTest::newRow("1280x720") << QSize(1280, 720) << false << 1 << QPoint(146, 29) << QRect(128, 60, 1024, 600)
                                  << QRect(0, 0, 1280, 720);
        QTest::newRow("1280x720, panel") << QSize(1280, 720) << true << 1 << QPoint(146, 5) << QRect(128, 48, 1024, 600)
                                         << QRect(0, 0, 1280, 696);
        QTest::newRow("2732x1536 at 2x") << QSize(2732, 1536) << false << 2 << QPoint(464, 154)
                                         << QRect(274, 154, 2184, 1228) << QRect(0, 0, 2732, 1536);
    }
    void launcherFitsTheScreen()
    {
        QFETCH(QSize, screen);
        QFETCH(bool, panel);
        QFETCH(int, scale);

        Child server;
        server.process->setStandardOutputFile(QString()); // the display's number
        const QString size = QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height());
        // Without -noreset the server starts afresh whenever its last client
        // leaves: a program connecting then finds no display, and the window
        // manager's work area is gone.
        server.process->start("Xvfb", {"-displayfd", "1", "-screen", "0", size, "-nolisten", "tcp", "-noreset"});
        QTRY_VERIFY_WITH_TIMEOUT(server.process->canReadLine(), kStartWait);
        const QString display = ":" + QString::fromLatin1(server.process->readLine()).trimmed();

        Child manager, tray;
        if (panel) {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert("DISPLAY", display);
            manager.process->setProcessEnvironment(environment);
            manager.process->start("openbox", {});
            // The manager announces the work area once it runs; the panel then shrinks it.
            QTRY_VERIFY_WITH_TIMEOUT(run("xprop", {"-root", "_NET_WORKAREA"}, display).contains("="), kStartWait);
            tray.process->setProcessEnvironment(environment);
            tray.process->start("trayer", {"--edge", "bottom", "--align", "right", "--SetPartialStrut", "true",
                                           "--widthtype", "request", "--height", "24"});
            const QString shrunk = QStringLiteral("0, 0, %1, %2").arg(screen.width()).arg(screen.height() - 24);
            QTRY_VERIFY_WITH_TIMEOUT(run("xprop", {"-root", "_NET_WORKAREA"}, display).contains(shrunk), kStartWait);
        }

        const QRect placed = shownWindow(VELDMOOR_PROGRAM, {}, display, scale,
                                         [&](const QRect &at) { return at.size() == QSize(1134, 691) * scale; });
        QCOMPARE(placed.size(), QSize(1134, 691) * scale);
        QTEST(placed.topLeft(), "position");
        // The whole launcher, its close button at (1050, 60) included, is on the screen.
        QVERIFY2(QRect(QPoint(0, 0), screen).contains(placed), qPrintable(QDebug::toString(placed)));

        // The game window, normal and maximised (channel 6 starts it so), within the work area.
        QFETCH(QRect, game);
        QFETCH(QRect, gameMaximised);
        const auto at = [](const QRect &expected) { return [=](const QRect &shown) { return shown == expected; }; };
        QCOMPARE(shownWindow(GAME_PROGRAM, {"3", "about:blank"}, display, scale, at(game)), game);
        QCOMPARE(shownWindow(GAME_PROGRAM, {"6", "about:blank"}, display, scale, at(gameMaximised)), gameMaximised);
    }
};

VELDMOOR_TEST_MAIN(TestScreens)
#include "tst_screens.moc"
