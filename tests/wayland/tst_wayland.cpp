// The launcher and the game window in a Wayland session (tools/with-wayland:
// weston with Xwayland), driven with real pointer and key input on the
// compositor's seat: with XWayland at hand the windows go through it,
// without it they are native Wayland clients.
#include "tests/support/fixtureserver.h"

#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

namespace {

// The session programs see: the test's own QT_QPA_PLATFORM (xcb, for the
// X11 suite) would decide for them.
QProcessEnvironment sessionEnvironment(bool withXWayland)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("QT_QPA_PLATFORM");
    if (!withXWayland)
        env.remove("DISPLAY");
    return env;
}

// A running session program and what it has said so far.
class Session
{
public:
    explicit Session(const QProcessEnvironment &env, const QString &login)
    {
        m_program.setProcessEnvironment(env);
        m_program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_program.start(SESSION_PROGRAM, {login});
    }
    ~Session()
    {
        m_program.kill();
        m_program.waitForFinished();
    }
    // The last value reported for key, once one matches, or an empty string.
    QString waitFor(const QString &key, const QRegularExpression &value = QRegularExpression(".*"), int ms = 60000)
    {
        QString found;
        (void)QTest::qWaitFor(
            [&] {
                m_said += QString::fromUtf8(m_program.readAllStandardOutput());
                const QStringList lines = m_said.split('\n', Qt::SkipEmptyParts);
                for (auto line = lines.crbegin(); line != lines.crend(); ++line)
                    if (line->section(' ', 0, 0) == key) {
                        const QString v = line->section(' ', 1);
                        if (value.match(v).hasMatch())
                            found = v;
                        return !found.isEmpty();
                    }
                return false;
            },
            ms);
        return found;
    }
    QString said() const { return m_said; }
    // Every place in the game window the pointer was reported at, in order.
    QList<QPoint> pointerReports()
    {
        m_said += QString::fromUtf8(m_program.readAllStandardOutput());
        QList<QPoint> seen;
        for (const QString &line : m_said.split('\n', Qt::SkipEmptyParts))
            if (line.startsWith(QLatin1String("pointer ")))
                seen << QPoint(line.section(' ', 1, 1).toInt(), line.section(' ', 2, 2).toInt());
        return seen;
    }

private:
    QProcess m_program;
    QString m_said;
};

QPoint pointOf(const QString &reported)
{
    return QPoint(reported.section(' ', 0, 0).toInt(), reported.section(' ', 1, 1).toInt());
}

} // namespace

class TestWayland : public QObject
{
    Q_OBJECT

    FixtureServer m_server;

    // The login page hands over to the game page as partners' pages do.
    QString login()
    {
        m_server.page("/game", "<title>Game</title><body style='background:#234'>game</body>");
        m_server.page("/login", "<body>login<script>setTimeout(()=>{location.href='client://loadgame|"
                                    + m_server.url("/game") + "'},300)</script></body>");
        return QString::fromStdString(m_server.url("/login"));
    }

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qEnvironmentVariableIsEmpty("DISPLAY")
            || qEnvironmentVariableIsEmpty("VELDMOOR_SEAT_DISPLAY"))
            QSKIP("needs a Wayland session with Xwayland and a seat (tools/with-wayland)");
    }

    void launcherHandsOverToGame_data()
    {
        QTest::addColumn<bool>("withXWayland");
        QTest::addColumn<QString>("platform");
        QTest::newRow("xwayland") << true << "xcb";
        QTest::newRow("wayland only") << false << "wayland";
    }
    void launcherHandsOverToGame()
    {
        QFETCH(bool, withXWayland);
        QFETCH(QString, platform);
        Session session(sessionEnvironment(withXWayland), login());
        QCOMPARE(session.waitFor("platform"), platform);
        QVERIFY2(!session.waitFor("launcher").isEmpty(), qPrintable(session.said()));
        QVERIFY2(!session.waitFor("game").isEmpty(), qPrintable(session.said()));
        QCOMPARE(session.waitFor("state"), QStringLiteral("shown"));
    }

    // The title bar drags the window with the pointer. Where the window lies
    // is read from the pointer's place in it: a Wayland client does not know
    // its position.
    void titleBarDrags_data() { launcherHandsOverToGame_data(); }
    void titleBarDrags()
    {
        QFETCH(bool, withXWayland);
        Session session(sessionEnvironment(withXWayland), login());
        dragTitleBar(session);
    }

    // F9 minimises the game window, as the session offers no tray. Checked
    // through XWayland: in this set-up weston passes no key of its seat to a
    // native Qt client (the window is activated, no key press arrives).
    void f9MinimisesWithoutTray()
    {
        Session session(sessionEnvironment(true), login());
        dragTitleBar(session); // the press gives the window the keyboard
        seat({"key", "F9"});
        QVERIFY2(!session.waitFor("state", QRegularExpression("^minimised$"), 20000).isEmpty(),
                 qPrintable(session.said()));
        QVERIFY(!session.said().contains("state tray"));
    }

private:
    // Drags the game window's title bar by 80, 50 and checks that the window
    // followed.
    static void dragTitleBar(Session &session)
    {
        const QPoint bar = pointOf(session.waitFor("game"));
        QVERIFY2(!bar.isNull(), qPrintable(session.said()));
        // The game window is over four fifths of the screen: it covers its
        // middle. The pointer goes there from 10 pixels to its left until the
        // window has seen both places (it may not have the pointer yet).
        const QPoint middle(800, 500);
        QPoint inWindow;
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         seat({"mousemove", middle.x() - 10, middle.y(), "sleep", 0.2, "mousemove", middle.x(),
                               middle.y(), "sleep", 0.3});
                         const QList<QPoint> seen = session.pointerReports();
                         if (seen.size() < 2 || seen.last() - seen.at(seen.size() - 2) != QPoint(10, 0))
                             return false;
                         inWindow = seen.last();
                         return true;
                     },
                     30000),
                 qPrintable(session.said()));
        const QPoint origin = middle - inWindow;

        const QPoint at = origin + bar;
        seat({"mousemove", at.x(),      at.y(),      "sleep", 0.2, "mousedown", 1,           "sleep",     0.2,
              "mousemove", at.x() + 10, at.y() + 10, "sleep", 0.2, "mousemove", at.x() + 80, at.y() + 50, "sleep",
              0.3,         "mouseup",   1,           "sleep", 0.3, "mousemove", middle.x(),  middle.y()});
        const QPoint inMoved = middle - origin - QPoint(80, 50);
        const QString expected = QStringLiteral("%1 %2").arg(inMoved.x()).arg(inMoved.y());
        QVERIFY2(!session.waitFor("pointer", QRegularExpression("^" + expected + "$"), 20000).isEmpty(),
                 qPrintable(expected + " after\n" + session.said()));
    }

    // Real input on the compositor's seat: the pointer and keyboard of the X
    // display the compositor's window is on.
    static void seat(const QVariantList &args)
    {
        QStringList words;
        for (const QVariant &arg : args)
            words << arg.toString();
        QProcess xdotool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", qEnvironmentVariable("VELDMOOR_SEAT_DISPLAY"));
        xdotool.setProcessEnvironment(env);
        xdotool.start("xdotool", words);
        QVERIFY(xdotool.waitForFinished(20000));
        QCOMPARE(xdotool.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TestWayland)
#include "tst_wayland.moc"
