// The test programs that run the program's windows start as the program
// does: a debugging port asked for in the environment stays shut, and the
// program's log is written, for its owner only, with the flags it dropped.
#include "tests/support/fixtureserver.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

namespace {

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

} // namespace

class TestProgramStart : public QObject
{
    Q_OBJECT
private slots:
    void environmentIsCheckedAndLogged_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("value");
        const QString game = QStringLiteral(GAME_PROGRAM), session = QStringLiteral(SESSION_PROGRAM);
        QTest::newRow("game window, debugging variable") << game << "3"
                                                         << "close"
                                                         << "QTWEBENGINE_REMOTE_DEBUGGING"
                                                         << "127.0.0.1:%1";
        QTest::newRow("game window, debugging flag") << game << "3"
                                                     << "close"
                                                     << "QTWEBENGINE_CHROMIUM_FLAGS"
                                                     << "--remote-debugging-port=%1";
        QTest::newRow("session, debugging variable") << session << ""
                                                     << "launcher shown"
                                                     << "QTWEBENGINE_REMOTE_DEBUGGING"
                                                     << "127.0.0.1:%1";
        QTest::newRow("session, debugging flag") << session << ""
                                                 << "launcher shown"
                                                 << "QTWEBENGINE_CHROMIUM_FLAGS"
                                                 << "--remote-debugging-port=%1";
    }
    void environmentIsCheckedAndLogged()
    {
        QFETCH(QString, program);
        QFETCH(QString, what);
        QFETCH(QString, shown);
        QFETCH(QString, variable);
        QFETCH(QString, value);
        FixtureServer server;
        server.page("/page", "<title>page</title><body>page</body>");
        const quint16 port = freePort();
        QTemporaryDir home;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VELDMOOR_TEST_HOME", home.path());
        env.insert(variable, (env.value(variable) + ' ' + value.arg(port)).trimmed());
        QProcess process;
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList arguments{QString::fromStdString(server.url("/page"))};
        if (!what.isEmpty())
            arguments.prepend(what);
        process.start(program, arguments);
        QVERIFY(process.waitForStarted());
        QString out;
        QTRY_VERIFY_WITH_TIMEOUT((out += QString::fromUtf8(process.readAllStandardOutput())).contains(shown), 60000);

        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(!socket.waitForConnected(1000));
        QFile log(home.filePath("state/veldmoor/veldmoor.log"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString logged = QString::fromUtf8(log.readAll());
        QVERIFY2(logged.contains(", channel "), qPrintable(logged));
        // The engine's report of its settings at each start takes one line.
        const QRegularExpression bullet(QStringLiteral("^\\S+ info +\\*"), QRegularExpression::MultilineOption);
        QVERIFY2(!logged.contains(bullet), qPrintable(logged));
        // Only its owner reads the log.
        const auto othersMay = QFile::ReadGroup | QFile::ReadOther | QFile::ExeGroup | QFile::ExeOther;
        QCOMPARE(log.permissions() & othersMay, QFile::Permissions());
        QCOMPARE(QFileInfo(QFileInfo(log).path()).permissions() & othersMay, QFile::Permissions());
        if (variable == "QTWEBENGINE_CHROMIUM_FLAGS")
            QVERIFY2(logged.contains("Veldmoor: engine flags from the environment dropped: --remote-debugging-port="),
                     qPrintable(logged));

        process.kill();
        process.waitForFinished();
    }
};

QTEST_GUILESS_MAIN(TestProgramStart)
#include "tst_programstart.moc"
