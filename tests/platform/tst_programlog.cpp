#include "platform/logfold.h"
#include "platform/programlog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

// The log for support: what its lines may carry, and its bound.
class TestProgramLog : public QObject
{
    Q_OBJECT
private slots:
    void addressForLog_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("logged");
        QTest::newRow("query and fragment") << "http://127.0.0.1:8080/login?user=ann&token=x#top"
                                            << "http://127.0.0.1:8080/login";
        QTest::newRow("fragment only") << "https://pay.example.org/recharge#account=7"
                                       << "https://pay.example.org/recharge";
        QTest::newRow("user and password") << "http://ann:secret@example.org/game?a=1"
                                           << "http://example.org/game";
        QTest::newRow("@ in the path stays") << "http://example.org/u/@ann"
                                             << "http://example.org/u/@ann";
        QTest::newRow("@ in the query goes") << "http://example.org/?mail=a@b.c"
                                             << "http://example.org/";
        // Read as an address, whatever a text search would take for its end.
        QTest::newRow("space in the path") << "http://127.0.0.1/p/a b?sid=SECRET"
                                           << "http://127.0.0.1/p/a%20b";
        QTest::newRow("encoded space in the path") << "http://127.0.0.1/p/a%20b?sid=SECRET"
                                                   << "http://127.0.0.1/p/a%20b";
        QTest::newRow("quote in the path") << "http://127.0.0.1/it's?sid=SECRET"
                                           << "http://127.0.0.1/it's";
        QTest::newRow("quote and line break in the user information") << "http://a'\nb:pw@example.org/?sid=SECRET"
                                                                      << "http://example.org/";
        QTest::newRow("load-game link: not an address to the program")
            << "client://loadgame|http://127.0.0.1/game?server=1&sid=abc"
            << "client: (an address that does not parse)";
        // Path parameters carry sessions as queries do.
        QTest::newRow("session in the path") << "http://shop.example/cart;jsessionid=0A1B2C3D?item=4"
                                             << "http://shop.example/cart";
        QTest::newRow("parameters of several segments") << "https://a.example/app;v=2;sid=S3/game;token=T/play"
                                                        << "https://a.example/app/game/play";
        QTest::newRow("parameter without a value") << "http://a.example/p;S3CRET/x"
                                                   << "http://a.example/p/x";
        QTest::newRow("encoded semicolon is the path's own") << "http://a.example/a%3Bb"
                                                             << "http://a.example/a%3Bb";
        QTest::newRow("data address keeps its type only") << "data:text/html;base64,PHNjcmlwdD4="
                                                          << "data:text/html";
        QTest::newRow("plain") << "about:blank"
                               << "about:blank";
        QTest::newRow("empty") << ""
                               << "";
    }
    void addressForLog()
    {
        QFETCH(QString, address);
        QTEST(::addressForLog(address), "logged");
    }

    void logSafeText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("logged");
        QTest::newRow("refused navigation")
            << "refused a navigation to http://evil.example/steal?c=vm_session%3D1 from a frame"
            << "refused a navigation to http://evil.example/steal from a frame";
        QTest::newRow("quoted, two addresses") << "\"https://a.example/x?q=1\" -> 'http://b.example/#f'"
                                               << "\"https://a.example/x\" -> 'http://b.example/'";
        QTest::newRow("session in the path")
            << "refused a navigation to http://evil.example/x;jsessionid=S3CRET from a frame"
            << "refused a navigation to http://evil.example/x from a frame";
        QTest::newRow("semicolon after an address") << "went to http://a.example/x; then back"
                                                    << "went to http://a.example/x; then back";
        QTest::newRow("no address") << "Veldmoor: cannot save in /home/ann (disk full)? yes"
                                    << "Veldmoor: cannot save in /home/ann (disk full)? yes";
    }
    void logSafeText()
    {
        QFETCH(QString, text);
        QTEST(::logSafeText(text), "logged");
    }

    void cappedLogLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qsizetype>("maxBytes");
        QTest::addColumn<QString>("logged");
        QTest::newRow("short") << "a line" << qsizetype(10) << "a line";
        QTest::newRow("just fits") << "0123456789" << qsizetype(10) << "0123456789";
        QTest::newRow("one byte over") << "0123456789a" << qsizetype(10) << "0123456…";
        // Three bytes a character: six bytes left before the ellipsis hold two.
        QTest::newRow("Chinese") << "已阻止弹出窗口" << qsizetype(10) << "已阻…";
        QTest::newRow("Chinese, not within a character") << "已阻止弹出窗口" << qsizetype(11) << "已阻…";
        // Four bytes, one character of two UTF-16 units: kept whole or not at all.
        QTest::newRow("emoji") << "ab😀😀😀" << qsizetype(9) << "ab😀…";
        QTest::newRow("emoji, not within one") << "ab😀😀😀" << qsizetype(8) << "ab…";
        QTest::newRow("the log's own bound")
            << QString(5000, 'x') << kMostLogLineBytes << QString(kMostLogLineBytes - 3, 'x') + "…";
    }
    void cappedLogLine()
    {
        QFETCH(QString, text);
        QFETCH(qsizetype, maxBytes);
        const QString logged = ::cappedLogLine(text, maxBytes);
        QTEST(logged, "logged");
        QVERIFY(logged.toUtf8().size() <= maxBytes);
    }

    // Each event is "<ms> <level> <text>" (lines of one message parted by
    // "|"), "quiet <ms>" (the count's timer at that time) or "end"; what is
    // written is "<level> <text>" a line.
    void logFold_data()
    {
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QStringList>("written");
        QStringList flood{"0 warning refused A"};
        for (int i = 1; i <= 200; ++i)
            flood << QString("%1 warning refused A").arg(i * 20);
        QTest::newRow("a flood, then another line")
            << (flood + QStringList{"4100 info B"})
            << QStringList{"warning refused A", "warning … 200 more in 4 s", "info B"};
        QTest::newRow("a flood that stops") << (flood + QStringList{"quiet 8999", "quiet 9000", "end"})
                                            << QStringList{"warning refused A", "warning … 200 more in 4 s"};
        QTest::newRow("a flood at the end") << QStringList{"0 warning A", "100 warning A", "200 warning A", "end"}
                                            << QStringList{"warning A", "warning … 2 more in under 1 s"};
        QTest::newRow("lines in turn") << QStringList{"0 warning A", "1 warning B", "2 warning A", "3 warning B"}
                                       << QStringList{"warning A", "warning B", "warning A", "warning B"};
        QTest::newRow("the same text at another level")
            << QStringList{"0 warning A", "1 critical A"} << QStringList{"warning A", "critical A"};
        QTest::newRow("the same again after a pause")
            << QStringList{"0 warning A", "5000 warning A", "end"} << QStringList{"warning A", "warning A"};
        QTest::newRow("a message of two lines")
            << QStringList{"0 warning A|B", "10 warning A|B", "20 warning A"}
            << QStringList{"warning A", "warning B", "warning … 1 more in under 1 s", "warning A"};
        QStringList steady;
        for (int s = 0; s <= 130; ++s)
            steady << QString("%1 warning A").arg(s * 1000);
        QTest::newRow("a steady flood shows each minute")
            << (steady + QStringList{"end"})
            << QStringList{"warning A", "warning … 59 more in 59 s", "warning A", "warning … 59 more in 59 s",
                           "warning A", "warning … 10 more in 10 s"};
    }
    void logFold()
    {
        QFETCH(QStringList, events);
        LogFold fold;
        QStringList written;
        for (const QString &event : events) {
            const QStringList parts = event.split(' ');
            QList<LogEntry> out;
            if (parts[0] == "end")
                out = fold.takeAll();
            else if (parts[0] == "quiet")
                out = fold.takeQuiet(parts[1].toLongLong());
            else
                out = fold.take({parts[1], parts.mid(2).join(' ').split('|')}, parts[0].toLongLong());
            for (const LogEntry &entry : out)
                for (const QString &line : entry.lines)
                    written << entry.level + ' ' + line;
        }
        QTEST(written, "written");
        QVERIFY(!fold.quietAt());
    }

    void stateFolder_data()
    {
        QTest::addColumn<QByteArray>("stateHome");
        QTest::addColumn<QString>("folder");
        QTest::newRow("set") << QByteArray("/var/tmp/state") << "/var/tmp/state/veldmoor";
        QTest::newRow("unset") << QByteArray() << QDir::homePath() + "/.local/state/veldmoor";
        QTest::newRow("relative is ignored") << QByteArray("state") << QDir::homePath() + "/.local/state/veldmoor";
    }
    void stateFolder()
    {
        QFETCH(QByteArray, stateHome);
        const QByteArray saved = qgetenv("XDG_STATE_HOME");
        if (stateHome.isNull())
            qunsetenv("XDG_STATE_HOME");
        else
            qputenv("XDG_STATE_HOME", stateHome);
        const QString folder = programLogFolder();
        qputenv("XDG_STATE_HOME", saved);
        QTEST(folder, "folder");
    }

    void logLines_data()
    {
        QTest::addColumn<QByteArray>("category");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("the program's") << QByteArray("default") << "first\nsecond\n" << QStringList{"first", "second"};
        QTest::newRow("the engine's start-up report")
            << QByteArray("qt.webenginecontext")
            << "\n\nGL Type: desktop\nSurface Type: OpenGL\nInit Parameters:\n  *  application-name veldmoor \n"
               "  *  use-gl desktop \n"
            << QStringList{"GL Type: desktop; Surface Type: OpenGL; Init Parameters:; application-name veldmoor; "
                           "use-gl desktop"};
        QTest::newRow("the engine's, one line") << QByteArray("qt.webenginecontext") << "Sandboxing disabled by user."
                                                << QStringList{"Sandboxing disabled by user."};
    }
    void logLines()
    {
        QFETCH(QByteArray, category);
        QFETCH(QString, message);
        QTEST(::logLines(category.constData(), message), "lines");
    }

    // The log tells of the player's pages: only its owner reads it, also a
    // log left readable by an older version, and the file that moves aside.
    void ownerOnly()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("veldmoor.log");
        QFile older(path);
        QVERIFY(older.open(QIODevice::WriteOnly));
        older.write("before\n");
        older.close();
        QVERIFY(older.setPermissions(older.permissions() | QFile::ReadOther | QFile::ReadGroup));
        const auto ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
        {
            LogFile log(path, 100);
            QCOMPARE(QFileInfo(path).permissions() & ~(QFile::ReadUser | QFile::WriteUser), ownerOnly);
            for (int i = 0; i < 10; ++i)
                log.write("a line of the log, twenty\n");
        }
        for (const QString &file : {path, path + ".1"})
            QCOMPARE(QFileInfo(file).permissions() & ~(QFile::ReadUser | QFile::WriteUser), ownerOnly);
    }

    // Past its bound the file moves aside, replacing the older one, until
    // the start of the run has moved aside; then it starts again. Two files,
    // neither over the bound, the newest lines in the log itself, and
    // however long the run, its start and what came before it in the older
    // file.
    void keepsTheRunsStart_data()
    {
        QTest::addColumn<int>("before");   // bytes of earlier runs in the log
        QTest::addColumn<QString>("kept"); // where the older file starts
        QTest::newRow("a log of earlier runs") << 400 << "earlier";
        QTest::newRow("an empty log") << 0 << "start";
        QTest::newRow("a log that the run's first line fills") << 990 << "start";
    }
    void keepsTheRunsStart()
    {
        QFETCH(int, before);
        QFETCH(QString, kept);
        QTemporaryDir folder;
        const QString path = folder.filePath("veldmoor.log");
        QFile earlier(path);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        if (before > 0)
            earlier.write(QByteArray("earlier\n").leftJustified(before, '.'));
        earlier.close();
        const auto line = [](int i) {
            return QStringLiteral("line %1 ..............................\n").arg(i, 3, 10, QChar('0')).toUtf8();
        };
        {
            LogFile log(path, 1000);
            log.write("start ......................................\n");
            for (int i = 0; i < 95; ++i)
                log.write(line(i));
        }
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), 2);
        QFile current(path), older(path + ".1");
        QVERIFY(current.open(QIODevice::ReadOnly) && older.open(QIODevice::ReadOnly));
        QVERIFY(current.size() <= 1000 && older.size() <= 1000);
        const QByteArray newest = current.readAll();
        QVERIFY(newest.left(newest.indexOf('\n') + 1)
                    .endsWith(" info … the lines before were dropped; this run's start is in veldmoor.log.1\n"));
        QVERIFY(newest.endsWith(line(94)));
        const QByteArray oldest = older.readAll();
        QVERIFY2(oldest.startsWith(kept.toUtf8()), oldest.constData());
        QVERIFY(oldest.contains("start ....."));
        // A new start appends to what is there.
        const qint64 size = QFileInfo(path).size();
        LogFile(path, 1000).write("again\n");
        QCOMPARE(QFileInfo(path).size(), size + 6);
    }
};

QTEST_GUILESS_MAIN(TestProgramLog)
#include "tst_programlog.moc"
