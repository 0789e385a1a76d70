#include "launcher/desktopshortcut.h"
#include "platform/desktopentry.h"
#include "platform/shelllink.h"
#include "platform/specialfolders.h"
#include "tests/support/testmain.h"
#include "tests/support/toolverdict.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <sys/stat.h>

namespace {

std::string bytes(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

QString text(const std::string &path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

QStringList entriesOf(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

class TestDesktopShortcut : public QObject
{
    Q_OBJECT

    QString m_desktop; // this test's desktop folder, as user-dirs.dirs names it

    // Names a desktop folder for the user-dirs configuration, relative to home.
    void useDesktop(const QString &underHome)
    {
        QDir().mkpath(QDir::homePath() + "/config");
        writeFile(qEnvironmentVariable("XDG_CONFIG_HOME") + "/user-dirs.dirs",
                  "# written by the test\nXDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\nXDG_DESKTOP_DIR=\"$HOME/"
                      + underHome.toUtf8() + "\"\n");
        m_desktop = QDir::homePath() + "/" + underHome;
    }

private slots:
    void init()
    {
        static int n = 0;
        useDesktop(QStringLiteral("Schreibtisch Ä %1").arg(++n));
        QVERIFY(QDir().mkpath(m_desktop));
    }

    void nameFromProgramPath_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("extension");
        QTest::addColumn<QByteArray>("name");
        const QByteArray a199(199, 'a'), a200(200, 'a'), a250(250, 'a');
        QTest::newRow("linux program") << QByteArray("/opt/veldmoor/veldmoor") << QByteArray()
                                       << QByteArray("veldmoor");
        QTest::newRow("short name kept whole") << QByteArray("/opt/Game") << QByteArray() << QByteArray("Game");
        QTest::newRow("dot in name is no extension")
            << QByteArray("/opt/v1.2/game.x86_64") << QByteArray() << QByteArray("game.x86_64");
        QTest::newRow("spaces quotes letters")
            << QByteArray("/opt/Dunkles \"Ärger\"/Spiel ö") << QByteArray() << QByteArray("Spiel ö");
        QTest::newRow("no separator") << QByteArray("veldmoor") << QByteArray() << QByteArray("veldmoor");
        QTest::newRow("folder only") << QByteArray("/opt/veldmoor/") << QByteArray() << QByteArray();
        QTest::newRow("windows exe") << QByteArray("C:/Games/Game.exe") << QByteArray(".exe") << QByteArray("Game");
        QTest::newRow("windows exe any case")
            << QByteArray("C:/Games/GAME.EXE") << QByteArray(".exe") << QByteArray("GAME");
        QTest::newRow("windows other extension kept")
            << QByteArray("C:/Games/game.bin") << QByteArray(".exe") << QByteArray("game.bin");
        QTest::newRow("windows bare extension") << QByteArray("C:/Games/.exe") << QByteArray(".exe") << QByteArray();
        QTest::newRow("200 bytes kept") << "/opt/" + a200 << QByteArray() << a200;
        QTest::newRow("cut to 200 bytes") << "/opt/" + a250 << QByteArray() << a200;
        QTest::newRow("windows cut after extension") << "C:/" + a250 + ".exe" << QByteArray(".exe") << a200;
        QTest::newRow("cut never splits a letter") << "/opt/" + a199 + "ÄÖ" << QByteArray() << a199;
    }
    void nameFromProgramPath()
    {
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, extension);
        QFETCH(QByteArray, name);
        QCOMPARE(QByteArray::fromStdString(shortcutNameFromProgramPath(path.toStdString(), extension.toStdString())),
                 name);
    }

    void shortcutName_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("desktop");
        QTest::addColumn<QByteArray>("name");
        const QByteArray desktop = "/home/ana/Área de trabalho";
        QTest::newRow("named after the program")
            << 3 << QByteArray("/opt/vm/veldmoor") << desktop << QByteArray("veldmoor");
        QTest::newRow("no entry, still named")
            << 74 << QByteArray("/opt/vm/veldmoor") << desktop << QByteArray("veldmoor");
        QTest::newRow("channel 116 fixed name")
            << 116 << QByteArray("/opt/vm/veldmoor") << desktop << QByteArray("Veldmoor");
        QTest::newRow("runs from the desktop") << 3 << desktop + "/veldmoor" << desktop << QByteArray();
        QTest::newRow("116 runs from the desktop") << 116 << desktop + "/veldmoor" << desktop << QByteArray();
        QTest::newRow("folder differs in case")
            << 3 << QByteArray("/home/ana/ÁREA DE TRABALHO/veldmoor") << desktop << QByteArray("veldmoor");
        QTest::newRow("folder below the desktop")
            << 3 << desktop + "/jogos/veldmoor" << desktop << QByteArray("veldmoor");
        QTest::newRow("empty name") << 3 << QByteArray("/opt/vm/") << desktop << QByteArray();
    }
    void shortcutName()
    {
        QFETCH(int, channel);
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, desktop);
        QFETCH(QByteArray, name);
        QCOMPARE(QByteArray::fromStdString(
                     desktopShortcutName(partnerRulesFor(channel), path.toStdString(), desktop.toStdString())),
                 name);
    }

    void desktopDirFromUserDirs_data()
    {
        QTest::addColumn<QByteArray>("userDirs");
        QTest::addColumn<QByteArray>("desktop");
        QTest::newRow("as written by xdg-user-dirs")
            << QByteArray("# This file is written by xdg-user-dirs-update\n"
                          "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_MUSIC_DIR=\"$HOME/Music\"\n")
            << QByteArray("/home/ana/Desktop");
        QTest::newRow("translated name") << QByteArray("XDG_DESKTOP_DIR=\"$HOME/Área de trabalho\"")
                                         << QByteArray("/home/ana/Área de trabalho");
        QTest::newRow("absolute") << QByteArray("XDG_DESKTOP_DIR=\"/srv/desk\"\n") << QByteArray("/srv/desk");
        QTest::newRow("home itself") << QByteArray("XDG_DESKTOP_DIR=\"$HOME\"\n") << QByteArray("/home/ana");
        QTest::newRow("trailing separator")
            << QByteArray("XDG_DESKTOP_DIR=\"$HOME/Desktop/\"\n") << QByteArray("/home/ana/Desktop");
        QTest::newRow("escapes") << QByteArray("XDG_DESKTOP_DIR=\"$HOME/My \\\"Desk\\\" \\\\ \\$x\"\n")
                                 << QByteArray("/home/ana/My \"Desk\" \\ $x");
        QTest::newRow("blanks around") << QByteArray("  XDG_DESKTOP_DIR = \"$HOME/D\"\n") << QByteArray("/home/ana/D");
        QTest::newRow("last one counts") << QByteArray("XDG_DESKTOP_DIR=\"$HOME/A\"\nXDG_DESKTOP_DIR=\"$HOME/B\"\n")
                                         << QByteArray("/home/ana/B");
        QTest::newRow("invalid one ignored")
            << QByteArray("XDG_DESKTOP_DIR=\"$HOME/A\"\nXDG_DESKTOP_DIR=\"B\"\n") << QByteArray("/home/ana/A");
        QTest::newRow("relative") << QByteArray("XDG_DESKTOP_DIR=\"Desktop\"\n") << QByteArray();
        QTest::newRow("other variable") << QByteArray("XDG_DESKTOP_DIRS=\"$HOME/A\"\n") << QByteArray();
        QTest::newRow("home prefix only") << QByteArray("XDG_DESKTOP_DIR=\"$HOMEX/A\"\n") << QByteArray();
        QTest::newRow("unquoted") << QByteArray("XDG_DESKTOP_DIR=$HOME/A\n") << QByteArray();
        QTest::newRow("unterminated") << QByteArray("XDG_DESKTOP_DIR=\"$HOME/A\n") << QByteArray();
        QTest::newRow("commented out") << QByteArray("#XDG_DESKTOP_DIR=\"$HOME/A\"\n") << QByteArray();
        QTest::newRow("empty") << QByteArray() << QByteArray();
    }
    void desktopDirFromUserDirs()
    {
        QFETCH(QByteArray, userDirs);
        QFETCH(QByteArray, desktop);
        QCOMPARE(QByteArray::fromStdString(::desktopDirFromUserDirs(userDirs.toStdString(), "/home/ana")), desktop);
    }

    void desktopEntryText_data()
    {
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArray>("description");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("entry");
        QTest::newRow("plain") << QByteArray("/opt/vm/veldmoor") << QByteArray("/home/ana/Desktop")
                               << QByteArray("veldmoor")
                               << QByteArray("[Desktop Entry]\nType=Application\nName=veldmoor\n"
                                             "Comment=/home/ana/Desktop\nExec=\"/opt/vm/veldmoor\"\nIcon=veldmoor\n");
        QTest::newRow("quoting and escaping")
            << QByteArray("/opt/A \"b\" `c` $d \\e 50%/f") << QByteArray("line\none\ttab\\") << QByteArray(" x y ")
            << QByteArray("[Desktop Entry]\nType=Application\nName=\\sx y\\s\nComment=line\\none\\ttab\\\\\n"
                          "Exec=\"/opt/A \\\\\"b\\\\\" \\\\`c\\\\` \\\\$d \\\\\\\\e 50%%/f\"\nIcon=veldmoor\n");
    }
    void desktopEntryText()
    {
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, description);
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, entry);
        QCOMPARE(QByteArray::fromStdString(
                     ::desktopEntryText(target.toStdString(), description.toStdString(), name.toStdString())),
                 entry);
    }

    void specialFolders()
    {
        QCOMPARE(text(desktopDirectory()), m_desktop);
        QCOMPARE(text(programsDirectory()), QDir::homePath() + "/data/applications");
        QCOMPARE(text(startupDirectory()), QDir::homePath() + "/config/autostart");
        QCOMPARE(text(programFilePath()), QCoreApplication::applicationFilePath());
    }

    // The whole file, for a program whose path needs every kind of quoting.
    void writeShellLinkContent()
    {
        const QString target = QDir::homePath() + "/Spiele/Dunkles \"Veldmoor\" $1 50%/ärger`s \\ spiel";
        const QString name = QStringLiteral("ärger`s \\ spiel");
        QVERIFY(WriteShellLink(bytes(target), bytes(m_desktop), bytes(name)));

        const QString file = m_desktop + "/" + name + ".desktop";
        const QString home = QDir::homePath();
        QCOMPARE(
            QString::fromUtf8(readFile(file)),
            "[Desktop Entry]\nType=Application\nName=ärger`s \\\\ spiel\nComment=" + m_desktop + "\nExec=\"" + home
                + "/Spiele/Dunkles \\\\\"Veldmoor\\\\\" \\\\$1 50%%/ärger\\\\`s \\\\\\\\ spiel\"\nIcon=veldmoor\n");
        QVERIFY(QFileInfo(file).isExecutable());
        QCOMPARE(entriesOf(m_desktop), QStringList{name + ".desktop"}); // no scratch file left behind
    }

    // A real Desktop Entry reader starts the very program the shortcut names.
    void writeShellLinkStartsTarget()
    {
        const QString folder = QDir::homePath() + "/Spiele/Dunkles \"Veldmoor\" $1 `x` \\ ärger";
        QVERIFY(QDir().mkpath(folder));
        const QString target = folder + "/run game";
        const QString marker = QDir::homePath() + "/started";
        writeFile(target, "#!/bin/sh\nprintf '%s' \"$0\" > \"$MARKER\"\n");
        QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(WriteShellLink(bytes(target), bytes(m_desktop), "run game"));

        QProcess gio;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("MARKER", marker);
        gio.setProcessEnvironment(env);
        gio.start("gio", {"launch", m_desktop + "/run game.desktop"});
        QVERIFY(gio.waitForFinished(10000));
        QCOMPARE(gio.exitCode(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(QString::fromUtf8(readFile(marker)), target, 10000);
    }

    // Whatever the program's path and folders hold, the shortcut is a Desktop
    // Entry that desktops accept.
    void writeShellLinkValidates_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "/opt/veldmoor/veldmoor" << m_desktop << "veldmoor";
        QTest::newRow("every kind of quoting")
            << "/opt/Dunkles \"Veldmoor\" $1 `x` 50% \\ ärger/spiel" << m_desktop << "spiel";
        QTest::newRow("spaces at the ends, control characters") << "/opt/a b/ c "
                                                                << "line\none\ttab\\ "
                                                                << " c ";
        QTest::newRow("chinese") << "/opt/游戏/维尔德摩尔" << m_desktop << "维尔德摩尔";
    }
    void writeShellLinkValidates()
    {
        QFETCH(QString, target);
        QFETCH(QString, description);
        QFETCH(QString, name);
        QVERIFY(WriteShellLink(bytes(target), bytes(description), bytes(name)));
        const QString verdict = toolVerdict("desktop-file-validate", {m_desktop + "/" + name + ".desktop"});
        QVERIFY2(verdict.isEmpty(), qPrintable(verdict));
    }

    // Whatever already holds the name stays exactly as it was.
    void writeShellLinkNeverReplaces_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("file") << "file";
        QTest::newRow("symlink elsewhere") << "symlink";
        QTest::newRow("dangling symlink") << "dangling";
        QTest::newRow("folder") << "folder";
    }
    void writeShellLinkNeverReplaces()
    {
        QFETCH(QString, kind);
        const QString file = m_desktop + "/veldmoor.desktop";
        const QString elsewhere = QDir::homePath() + "/elsewhere.desktop";
        writeFile(elsewhere, "[Desktop Entry]\nExec=/usr/bin/other\n");
        if (kind == "file")
            writeFile(file, "mine");
        else if (kind == "symlink")
            QVERIFY(QFile::link(elsewhere, file));
        else if (kind == "dangling")
            QVERIFY(QFile::link(QDir::homePath() + "/gone", file));
        else
            QVERIFY(QDir().mkdir(file));
        struct stat before;
        QCOMPARE(::lstat(bytes(file).c_str(), &before), 0);

        QVERIFY(WriteShellLink("/opt/vm/veldmoor", bytes(m_desktop), "veldmoor"));

        struct stat after;
        QCOMPARE(::lstat(bytes(file).c_str(), &after), 0);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        QCOMPARE(after.st_mode, before.st_mode);
        if (kind == "file")
            QCOMPARE(readFile(file), QByteArray("mine"));
        QCOMPARE(readFile(elsewhere), QByteArray("[Desktop Entry]\nExec=/usr/bin/other\n"));
        QCOMPARE(entriesOf(m_desktop), QStringList{"veldmoor.desktop"});
    }

    // A desktop folder that is not there is not made either.
    void writeShellLinkWithoutDesktop()
    {
        useDesktop("Missing");
        QVERIFY(!WriteShellLink("/opt/vm/veldmoor", bytes(m_desktop), "veldmoor"));
        QVERIFY(!QFileInfo::exists(m_desktop));
    }

    void createDesktopShortcut_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<QString>("file"); // empty: no shortcut
        const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        QTest::newRow("build channel") << 3 << program + ".desktop";
        QTest::newRow("test mode") << 0 << program + ".desktop";
        QTest::newRow("channel without entry") << 74 << program + ".desktop";
        QTest::newRow("channel 116") << 116 << "Veldmoor.desktop";
        QTest::newRow("channel 134") << 134 << QString();
        QTest::newRow("channel 40") << 40 << QString();
    }
    void createDesktopShortcut()
    {
        QFETCH(int, channel);
        QFETCH(QString, file);
        CreateDesktopShortcut(partnerRulesFor(channel));
        if (file.isEmpty()) {
            QCOMPARE(entriesOf(m_desktop), QStringList());
            return;
        }
        QCOMPARE(entriesOf(m_desktop), QStringList{file});
        const QByteArray entry = readFile(m_desktop + "/" + file);
        QVERIFY(entry.contains("\nComment=" + m_desktop.toUtf8() + "\n"));
        QVERIFY(entry.contains("\nExec=\"" + QCoreApplication::applicationFilePath().toUtf8() + "\"\n"));
        const QString verdict = toolVerdict("desktop-file-validate", {m_desktop + "/" + file});
        QVERIFY2(verdict.isEmpty(), qPrintable(verdict));

        // A later start leaves the shortcut alone, whatever it holds by then.
        writeFile(m_desktop + "/" + file, "edited");
        CreateDesktopShortcut(partnerRulesFor(channel));
        QCOMPARE(readFile(m_desktop + "/" + file), QByteArray("edited"));
    }

    // Started from the desktop folder itself: nothing is added there.
    void createDesktopShortcutFromDesktop()
    {
        const QString programDir = QCoreApplication::applicationDirPath();
        const QString relative = QDir::home().relativeFilePath(programDir);
        if (relative.startsWith(".."))
            writeFile(qEnvironmentVariable("XDG_CONFIG_HOME") + "/user-dirs.dirs",
                      "XDG_DESKTOP_DIR=\"" + programDir.toUtf8() + "\"\n");
        else
            useDesktop(relative);
        const QStringList before = entriesOf(programDir);
        CreateDesktopShortcut(partnerRulesFor(3));
        CreateDesktopShortcut(partnerRulesFor(116));
        QCOMPARE(entriesOf(programDir), before);
    }
};

VELDMOOR_TEST_MAIN(TestDesktopShortcut)
#include "tst_shortcut.moc"
