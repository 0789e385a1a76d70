#include "browser/downloadname.h"

#include <QtTest>

class TestDownloadName : public QObject
{
    Q_OBJECT
private slots:
    void safeDownloadName_data()
    {
        QTest::addColumn<QString>("suggested");
        QTest::addColumn<QString>("offered");
        QTest::newRow("plain") << "game-setup.zip"
                               << "game-setup.zip";
        QTest::newRow("chinese") << "游戏客户端.zip"
                                 << "游戏客户端.zip";
        QTest::newRow("inner dots and spaces") << "a..b  c.tar.gz"
                                               << "a..b  c.tar.gz";
        QTest::newRow("parent folder") << "../.bashrc"
                                       << "bashrc";
        QTest::newRow("autostart launcher") << "../.config/autostart/update.desktop"
                                            << "update.desktop.download";
        QTest::newRow("launcher, capitals") << "Update.DESKTOP"
                                            << "Update.DESKTOP.download";
        QTest::newRow("launcher behind a trailing dot") << "update.desktop."
                                                        << "update.desktop.download";
        QTest::newRow("windows shortcut") << "start.lnk"
                                          << "start.lnk.download";
        QTest::newRow("internet shortcut") << "site.url"
                                           << "site.url.download";
        QTest::newRow("launcher's suffix inside") << "notes.desktop.txt"
                                                  << "notes.desktop.txt";
        QTest::newRow("absolute path") << "/etc/cron.d/job"
                                       << "job";
        QTest::newRow("backslashes") << "..\\..\\AppData\\Roaming\\run.bat"
                                     << "run.bat";
        QTest::newRow("windows drive") << "C:evil.exe"
                                       << "C_evil.exe";
        QTest::newRow("windows reserved characters") << "a<b>c:d\"e|f?g*h.txt"
                                                     << "a_b_c_d_e_f_g_h.txt";
        QTest::newRow("control characters") << QString("a\nb\tc\x01"
                                                       "d\x7f.txt")
                                            << "abcd.txt";
        QTest::newRow("hidden right-to-left suffix") << QString("photo\u202Egpj.exe") << "photogpj.exe";
        QTest::newRow("leading dots and spaces") << " . ..profile"
                                                 << "profile";
        QTest::newRow("trailing dots and spaces") << "report.pdf . "
                                                  << "report.pdf";
        QTest::newRow("dot dot") << ".."
                                 << "download";
        QTest::newRow("only a folder") << "folder/"
                                       << "download";
        QTest::newRow("empty") << ""
                               << "download";
        QTest::newRow("only separators and dots") << "/./../"
                                                  << "download";
        QTest::newRow("device name") << "con"
                                     << "_con";
        QTest::newRow("device name with suffix") << "NUL.txt"
                                                 << "_NUL.txt";
        QTest::newRow("numbered device") << "com1.log"
                                         << "_com1.log";
        QTest::newRow("not a device") << "console.txt"
                                      << "console.txt";
        QTest::newRow("long, suffix kept") << QString(300, 'a') + ".zip" << QString(196, 'a') + ".zip";
        QTest::newRow("long chinese cut between characters")
            << QString(100, QChar(0x6E38)) + ".zip" << QString(65, QChar(0x6E38)) + ".zip";
        QTest::newRow("long without suffix") << QString(300, 'b') << QString(200, 'b');
    }
    void safeDownloadName()
    {
        QFETCH(QString, suggested);
        QTEST(::safeDownloadName(suggested), "offered");
    }
};

QTEST_APPLESS_MAIN(TestDownloadName)
#include "tst_downloadname.moc"
