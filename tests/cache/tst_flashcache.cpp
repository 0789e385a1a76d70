/*
 * Checks DeleteFlashCache on a throwaway home folder: which files and folders go, which neighbours
 * stay, and what happens when a folder is a symbolic link. init() makes a new temporary directory
 * for each test and data row and points HOME at it. The tests then create files below it, run the
 * clean and look at the same paths again.
 */
#include "cache/cacheremoval.h"

#include <QtTest>

namespace {

const QString Player = QStringLiteral(".macromedia/Flash_Player/");

// A failed write aborts the program, since a file that was never created would count as removed.
void makeFile(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write("data") != 4)
        qFatal("cannot write %s", qPrintable(path));
}

} // namespace

class TestFlashCache : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // Replacing the old QTemporaryDir deletes its folder, so HOME has to be set again straight
        // after.
        home = std::make_unique<QTemporaryDir>();
        qputenv("HOME", home->path().toUtf8());
    }

    // Paths relative to the home folder: what is there before, what is gone after.
    void removesOnlyThePlayersStoredObjects_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("removed");
        const QString objects = Player + "#SharedObjects/K3B9ZQ/game.example/game.swf/save.sol";
        const QString settings = Player + "macromedia.com/support/flashplayer/sys/#game.example/settings.sol";
        // Near misses: files beside the two folders, the folder name without its "#", and
        // "#SharedObjects" outside the player's folder.
        const QStringList others{Player + "keep.txt",
                                 Player + "macromedia.com/support/flashplayer/keep.sol",
                                 Player + "SharedObjects/not-the-folder.sol",
                                 ".macromedia/keep.txt",
                                 "Documents/#SharedObjects/keep.sol",
                                 "notes.txt"};
        QTest::newRow("both folders") << QStringList{objects, settings} + others << QStringList{objects, settings};
        QTest::newRow("shared objects only") << QStringList{objects} + others << QStringList{objects};
        QTest::newRow("nothing of the player") << others << QStringList{};
    }
    void removesOnlyThePlayersStoredObjects()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, removed);
        const QDir dir(home->path());
        for (const QString &file : files)
            makeFile(dir.filePath(file));

        DeleteFlashCache(nullptr);

        // A file must either exist or be listed as removed, so one inequality covers both the
        // deleted and the kept ones.
        for (const QString &file : files)
            QVERIFY2(QFile::exists(dir.filePath(file)) != removed.contains(file), qPrintable(file));
        // The folders themselves have to go, not just their contents, while the player's own
        // folder stays.
        QVERIFY(!dir.exists(Player + "#SharedObjects"));
        QVERIFY(!dir.exists(Player + "macromedia.com/support/flashplayer/sys"));
        QVERIFY(dir.exists(".macromedia/Flash_Player"));
    }

    // A folder that is a link to elsewhere goes as a link; its target stays whole.
    void linkedFolderKeepsItsTarget()
    {
        const QDir dir(home->path());
        makeFile(dir.filePath("elsewhere/keep.sol"));
        QVERIFY(dir.mkpath(Player));
        QVERIFY(QFile::link(dir.filePath("elsewhere"), dir.filePath(Player + "#SharedObjects")));

        DeleteFlashCache(nullptr);

        // isSymLink() looks at the link itself, where an existence check would follow it to the
        // target.
        QVERIFY(!QFileInfo(dir.filePath(Player + "#SharedObjects")).isSymLink());
        QVERIFY(QFile::exists(dir.filePath("elsewhere/keep.sol")));
    }

private:
    std::unique_ptr<QTemporaryDir> home;
};

QTEST_GUILESS_MAIN(TestFlashCache)
#include "tst_flashcache.moc"
