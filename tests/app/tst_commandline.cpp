// The program at a terminal without a display, as a Debian user meets it:
// --help and --version answer, anything else is refused, and a start without
// a graphical session, or with a display that cannot be opened, says so in a
// line and ends with status 1, not Qt's abort; a platform named in QT_QPA_PLATFORM that needs no display still
// starts.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The status of a program still running when the test has seen its output.
constexpr int StillRunning = -1;

const QString noSession = QStringLiteral("^Veldmoor: could not start: it needs a graphical session, and neither "
                                         "DISPLAY nor WAYLAND_DISPLAY names one\n$");
const QString help = QStringLiteral("^Usage: veldmoor \\[--help \\| --version\\]\n(.*\n)*  -h, --help .*\n"
                                    "      --version .*\n(.*\n)*.*veldmoor\\(6\\)\\.\n$");

} // namespace

class TestCommandLine : public QObject
{
    Q_OBJECT
private slots:
    void answers_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("display");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::newRow("--version") << QStringList{"--version"} << ""
                                   << "" << 0
                                   << QStringLiteral(
                                          "^veldmoor %1, channel %2\nQt 6\\.[0-9.]+, Qt WebEngine 6\\.[0-9.]+ "
                                          "\\(Chromium [0-9.]+\\)\n$")
                                          .arg(QRegularExpression::escape(VELDMOOR_VERSION))
                                          .arg(CHANNEL_ID)
                                   << "^$";
        QTest::newRow("--help") << QStringList{"--help"} << ""
                                << "" << 0 << help << "^$";
        QTest::newRow("-h") << QStringList{"-h"} << ""
                            << "" << 0 << help << "^$";
        QTest::newRow("unknown option") << QStringList{"--fullscreen"} << ""
                                        << "" << 2 << "^$"
                                        << "^veldmoor: unknown argument '--fullscreen'; veldmoor --help lists the "
                                           "options\n$";
        QTest::newRow("a word") << QStringList{"http://example.test/"} << ""
                                << "" << 2 << "^$"
                                << "^veldmoor: unknown argument 'http://example.test/'; [^\n]*\n$";
        QTest::newRow("two options") << QStringList{"--help", "--version"} << ""
                                     << "" << 2 << "^$"
                                     << "^veldmoor: one option at a time; veldmoor --help lists them\n$";
        QTest::newRow("no display") << QStringList{} << ""
                                    << "" << 1 << "^$" << noSession;
        QTest::newRow("session manager's restart, no display") << QStringList{"-session", "10d6a5e1f2-1_0"} << ""
                                                               << "" << 1 << "^$" << noSession;
        QTest::newRow("xcb named, no display") << QStringList{} << "xcb"
                                               << "" << 1 << "^$" << noSession;
        // A display that is not there, as a DISPLAY left from an ended session names.
        const QString noSuchDisplay = QStringLiteral("^Veldmoor: could not start: it needs a graphical session, and "
                                                     "the display DISPLAY names \\(:4242\\) cannot be opened\n$");
        QTest::newRow("display not there") << QStringList{} << ""
                                           << ":4242" << 1 << "^$" << noSuchDisplay;
        QTest::newRow("xcb named, display not there") << QStringList{} << "xcb"
                                                      << ":4242" << 1 << "^$" << noSuchDisplay;
        QTest::newRow("offscreen named, no display")
            << QStringList{} << "offscreen"
            << "" << StillRunning << "^$"
            << QStringLiteral("(^|\n)Veldmoor %1, channel %2, Qt [^\n]*, window system offscreen,")
                   .arg(QRegularExpression::escape(VELDMOOR_VERSION))
                   .arg(CHANNEL_ID);
    }
    void answers()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, platform);
        QFETCH(QString, display);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QTemporaryDir home;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
            env.remove(name);
        if (!platform.isEmpty())
            env.insert("QT_QPA_PLATFORM", platform);
        if (!display.isEmpty())
            env.insert("DISPLAY", display);
        env.insert("HOME", home.path());
        for (const char *name : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME"})
            env.remove(name);
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(VELDMOOR_PROGRAM), arguments);
        QVERIFY(program.waitForStarted());
        QString said;
        if (status == StillRunning) {
            const QRegularExpression started(err);
            QTRY_VERIFY_WITH_TIMEOUT(
                started.match(said += QString::fromUtf8(program.readAllStandardError())).hasMatch(), 60000);
            QCOMPARE(program.state(), QProcess::Running);
            program.terminate();
            QVERIFY(program.waitForFinished(30000));
            return;
        }
        QVERIFY(program.waitForFinished(30000));
        said = QString::fromUtf8(program.readAllStandardError());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), status);
        const QString told = QString::fromUtf8(program.readAllStandardOutput());
        QVERIFY2(QRegularExpression(out).match(told).hasMatch(), qPrintable(told));
        QVERIFY2(QRegularExpression(err).match(said).hasMatch(), qPrintable(said));
        // A refused start is in the log as well, for support.
        QFile log(home.path() + "/.local/state/veldmoor/veldmoor.log");
        if (status == 1) {
            QVERIFY(log.open(QIODevice::ReadOnly));
            QVERIFY(log.readAll().contains(said.trimmed().toUtf8()));
        } else {
            QVERIFY(!log.exists());
        }
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
