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
        QTest::newRow("no address") << "Veldmoor: cannot save in /home/ann (disk full)? yes"
                                    << "Veldmoor: cannot save in /home/ann (disk full)? yes";
    }
    void logSafeText()
    {
        QFETCH(QString, text);
        QTEST(::logSafeText(text), "logged");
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

    // Past its bound the file moves aside, replacing the older one: two
    // files, neither over the bound, the newest lines in the log itself.
    void rotatesAtItsBound()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("veldmoor.log");
        {
            LogFile log(path, 1000);
            for (int i = 0; i < 95; ++i)
                log.write(
                    QStringLiteral("line %1 ..............................\n").arg(i, 3, 10, QChar('0')).toUtf8());
        }
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), 2);
        QFile current(path), older(path + ".1");
        QVERIFY(current.open(QIODevice::ReadOnly) && older.open(QIODevice::ReadOnly));
        QVERIFY(current.size() <= 1000 && older.size() <= 1000 && older.size() > 900);
        const QByteArray newest = current.readAll();
        QVERIFY(newest.endsWith("line 094 ..............................\n"));
        // The older file ends where the log begins.
        const int first = newest.mid(5, 3).toInt();
        QVERIFY(older.readAll().endsWith(
            QStringLiteral("line %1 ..............................\n").arg(first - 1, 3, 10, QChar('0')).toUtf8()));
        // A new start appends to what is there.
        const qint64 before = QFileInfo(path).size();
        LogFile(path, 1000).write("again\n");
        QCOMPARE(QFileInfo(path).size(), before + 6);
    }
};

QTEST_GUILESS_MAIN(TestProgramLog)
#include "tst_programlog.moc"
