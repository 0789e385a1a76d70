// The real program on screens of its own: the launcher where players can reach
// all of it, on common laptop screens, with and without a panel, and scaled.
#include "tests/support/fixtureserver.h"
#include "tests/support/testmain.h"

#include <QProcess>
#include <QRegularExpression>
#include <QUrlQuery>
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
QProcessEnvironment programEnvironment(const QString &display, const QString &home, qreal scale)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", display);
    environment.insert("HOME", home);
    for (const char *folder :
         {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "VELDMOOR_TEST_HOME"})
        environment.remove(folder);
    // As a desktop with fractional scaling sets it.
    environment.insert("QT_SCALE_FACTOR", QString::number(scale));
    return environment;
}

QRect shownWindow(const QString &program, const QStringList &arguments, const QString &display, qreal scale,
                  const std::function<bool(const QRect &)> &placed)
{
    QTemporaryDir home;
    Child shown;
    shown.process->setProcessEnvironment(programEnvironment(display, home.path(), scale));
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

// An X server of `size` with, where `panel` is set, a window manager and a
// 24-pixel panel along the bottom that the work area leaves out. Its display
// once it runs, or an empty name.
struct Screen {
    Child server, manager, tray;
    QString display;
    bool start(const QSize &size, bool panel)
    {
        server.process->setStandardOutputFile(QString()); // the display's number
        // Without -noreset the server starts afresh whenever its last client
        // leaves: a program connecting then finds no display, and the window
        // manager's work area is gone.
        server.process->start("Xvfb", {"-displayfd", "1", "-screen", "0",
                                       QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height()), "-nolisten",
                                       "tcp", "-noreset"});
        if (!QTest::qWaitFor([&] { return server.process->canReadLine(); }, kStartWait))
            return false;
        display = ":" + QString::fromLatin1(server.process->readLine()).trimmed();
        if (!panel)
            return true;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", display);
        manager.process->setProcessEnvironment(environment);
        manager.process->start("openbox", {});
        // The manager announces the work area once it runs; the panel then shrinks it.
        if (!QTest::qWaitFor(
                [&] {
                    return run("xprop", {"-root", "_NET_WORKAREA"}, display).contains("=");
                },
                kStartWait))
            return false;
        tray.process->setProcessEnvironment(environment);
        tray.process->start("trayer", {"--edge", "bottom", "--align", "right", "--SetPartialStrut", "true",
                                       "--widthtype", "request", "--height", "24"});
        const QString shrunk = QStringLiteral("0, 0, %1, %2").arg(size.width()).arg(size.height() - 24);
        return QTest::qWaitFor(
            [&] {
                return run("xprop", {"-root", "_NET_WORKAREA"}, display).contains(shrunk);
            },
            kStartWait);
    }
};

} // namespace

class TestScreens : public QObject
{
    Q_OBJECT
private slots:
    void launcherFitsTheScreen_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<bool>("panel"); // a 24-pixel panel along the bottom
        QTest::addColumn<qreal>("scale");
        // In the screen's own pixels: the launcher's position, the game window's geometries.
        QTest::addColumn<QPoint>("position");
        QTest::addColumn<QRect>("game");
        QTest::addColumn<QRect>("gameMaximised");

        QTest::newRow("1920x1080, panel: as designed") << QSize(1920, 1080) << true << 1.0 << QPoint(360, 125)
                                                       << QRect(192, 106, 1536, 844) << QRect(0, 0, 1920, 1056);
        QTest::newRow("1366x768") << QSize(1366, 768) << false << 1.0 << QPoint(232, 77) << QRect(137, 77, 1092, 614)
                                  << QRect(0, 0, 1366, 768);
        QTest::newRow("1366x768, panel") << QSize(1366, 768) << true << 1.0 << QPoint(232, 53)
                                         << QRect(137, 72, 1092, 600) << QRect(0, 0, 1366, 744);
        QTest::newRow("1280x720") << QSize(1280, 720) << false << 1.0 << QPoint(146, 29) << QRect(128, 60, 1024, 600)
                                  << QRect(0, 0, 1280, 720);
        QTest::newRow("1280x720, panel") << QSize(1280, 720) << true << 1.0 << QPoint(146, 5)
                                         << QRect(128, 48, 1024, 600) << QRect(0, 0, 1280, 696);
        QTest::newRow("2732x1536 at 2x") << QSize(2732, 1536) << false << 2.0 << QPoint(464, 154)
                                         << QRect(274, 154, 2184, 1228) << QRect(0, 0, 2732, 1536);
    }
    void launcherFitsTheScreen()
    {
        QFETCH(QSize, screen);
        QFETCH(bool, panel);
        QFETCH(qreal, scale);

        Screen shown;
        QVERIFY(shown.start(screen, panel));
        const QString display = shown.display;

        const QRect placed = shownWindow(VELDMOOR_PROGRAM, {}, display, scale,
                                         [&](const QRect &at) { return at.size() == QSize(1134, 691) * int(scale); });
        QCOMPARE(placed.size(), QSize(1134, 691) * int(scale));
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

    // Scaled screens, as desktops set them: where the launcher does not fit
    // at its size times the scale, it is drawn smaller as a whole, as large
    // as the work area holds; both windows lie wholly on the work area.
    void scaledScreens_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<bool>("panel");
        QTest::addColumn<qreal>("scale");
        for (const QSize screen : {QSize(1366, 768), QSize(1280, 720)})
            for (const qreal scale : {1.25, 1.5})
                QTest::addRow("%dx%d at %g", screen.width(), screen.height(), scale) << screen << false << scale;
        QTest::newRow("1366x768 at 1.25, panel") << QSize(1366, 768) << true << 1.25;
        for (const qreal scale : {1.25, 1.5, 1.75, 2.0})
            QTest::addRow("1920x1080 at %g", scale) << QSize(1920, 1080) << false << scale;
        QTest::newRow("1600x1000 at 2") << QSize(1600, 1000) << false << 2.0;
    }
    void scaledScreens()
    {
        QFETCH(QSize, screen);
        QFETCH(bool, panel);
        QFETCH(qreal, scale);
        Screen shown;
        QVERIFY(shown.start(screen, panel));
        const QRect workArea(0, 0, screen.width(), screen.height() - (panel ? 24 : 0));
        const auto within = [&](const QRect &at) { return !at.isEmpty() && workArea.contains(at); };

        const QRect launcher = shownWindow(VELDMOOR_PROGRAM, {}, shown.display, scale, within);
        QVERIFY2(within(launcher), qPrintable(QDebug::toString(launcher)));
        const QSize designed = (QSizeF(1134, 691) * scale).toSize();
        if (designed.width() <= workArea.width() && designed.height() <= workArea.height()) {
            QCOMPARE(launcher.size(), designed);
        } else {
            // Smaller by one factor both ways, and as large as the work area holds.
            QVERIFY2(qAbs(qreal(launcher.width()) / launcher.height() - 1134.0 / 691) < 0.01,
                     qPrintable(QDebug::toString(launcher)));
            QVERIFY2(launcher.width() >= workArea.width() - 2 || launcher.height() >= workArea.height() - 2,
                     qPrintable(QDebug::toString(launcher)));
        }

        const QRect game = shownWindow(GAME_PROGRAM, {"3", "about:blank"}, shown.display, scale, within);
        QVERIFY2(within(game), qPrintable(QDebug::toString(game)));
        // Maximised: the work area, less what its pixels' rounding leaves in doubt.
        const auto whole = [&](const QRect &at) {
            return within(at) && at.width() >= workArea.width() - 2 * scale
                   && at.height() >= workArea.height() - 2 * scale;
        };
        const QRect maximised = shownWindow(GAME_PROGRAM, {"6", "about:blank"}, shown.display, scale, whole);
        QVERIFY2(whole(maximised), qPrintable(QDebug::toString(maximised)));
    }

    // The launcher drawn smaller on a 1366 x 768 laptop at 125 %: its close
    // button is on the screen and closes the program, and the login page,
    // drawn smaller with it, lays itself out at its designed width (about
    // 681 pixels) on its first page and the next.
    void scaledLauncherCloses()
    {
        const QSize screenSize(1366, 768);
        const qreal scale = 1.25;
        Screen shown;
        QVERIFY(shown.start(screenSize, false));
        FixtureServer server;
        server.page("/login", "<!DOCTYPE html><title>login</title><body><script>"
                              "fetch('/seen?width=' + innerWidth).then(() => { location = '/next'; });"
                              "</script></body>");
        server.page("/next", "<!DOCTYPE html><title>next</title><body><script>"
                             "fetch('/seen?width=' + innerWidth);</script></body>");
        server.page("/seen", "");

        QTemporaryDir home;
        Child launcher;
        launcher.process->setProcessEnvironment(programEnvironment(shown.display, home.path(), scale));
        launcher.process->start(GAME_PROGRAM, {"launcher", q(server.url("/login"))});
        QTRY_VERIFY_WITH_TIMEOUT(server.requestsTo("/seen").size() == 2, kStartWait);
        for (const FixtureServer::Request &seen : server.requestsTo("/seen")) {
            const int width = QUrlQuery(QUrl(q(seen.target))).queryItemValue("width").toInt();
            QVERIFY2(width >= 675 && width <= 685, seen.target.c_str());
        }

        // Where the program says its close button is, in the window's coordinates.
        static const QRegularExpression closeLine("close (\\d+) (\\d+)");
        QRegularExpressionMatch match;
        QTRY_VERIFY_WITH_TIMEOUT((match = closeLine.match(launcher.report())).hasMatch(), kStartWait);
        const QPoint close = (QPointF(match.captured(1).toInt(), match.captured(2).toInt()) * scale).toPoint();
        QVERIFY2(QRect(QPoint(0, 0), screenSize).contains(close), qPrintable(QDebug::toString(close)));
        const QString window
            = run("xdotool", {"search", "--onlyvisible", "--pid", QString::number(launcher.process->processId())},
                  shown.display)
                  .section('\n', 0, 0);
        static const QRegularExpression geometry("Position: (-?\\d+),(-?\\d+).*Geometry: (\\d+)x(\\d+)",
                                                 QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpressionMatch frame
            = geometry.match(run("xdotool", {"getwindowgeometry", window}, shown.display));
        QVERIFY(frame.hasMatch());
        const QRect launcherFrame(frame.captured(1).toInt(), frame.captured(2).toInt(), frame.captured(3).toInt(),
                                  frame.captured(4).toInt());
        QVERIFY2(QRect(QPoint(0, 0), screenSize).contains(launcherFrame), qPrintable(QDebug::toString(launcherFrame)));
        QVERIFY(launcherFrame.contains(close));

        run("xdotool", {"mousemove", QString::number(close.x()), QString::number(close.y()), "click", "1"},
            shown.display);
        QTRY_VERIFY2_WITH_TIMEOUT(launcher.process->state() == QProcess::NotRunning, qPrintable(launcher.report()),
                                  20000);
        QCOMPARE(launcher.process->exitStatus(), QProcess::NormalExit);
        QCOMPARE(launcher.process->exitCode(), 0);
    }
};

VELDMOOR_TEST_MAIN(TestScreens)
#include "tst_screens.moc"
