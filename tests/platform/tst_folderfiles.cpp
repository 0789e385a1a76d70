#include "platform/folderfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <sys/stat.h>
#include <vector>

namespace {

void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

// Built twice: over folder handles, and over whole paths as on systems without them.
class TestFolderFiles : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(m_root.isValid());
        m_folder = m_root.filePath(QStringLiteral("cache"));
        QVERIFY(QDir().mkpath(m_folder + QStringLiteral("/sub")));
        write(m_folder + QStringLiteral("/a_0"), "0123456789");
        write(m_folder + QStringLiteral("/.hidden"), "h");
        write(m_folder + QStringLiteral("/empty"), "");
        write(m_root.filePath(QStringLiteral("outside")), "secret");
        QVERIFY(QFile::link(m_root.filePath(QStringLiteral("outside")), m_folder + QStringLiteral("/link_0")));
    }
    void cleanup() { QDir(m_folder).removeRecursively(); }

    void listsOnlyRegularFiles()
    {
        FolderFiles files(m_folder);
        QStringList names = files.fileNames();
        names.sort();
        QCOMPARE(names, (QStringList{".hidden", "a_0", "empty"}));
    }

#ifndef FOLDER_FILES_BY_PATH
    // Hashed folders list their names in hash order; reading and removing
    // thousands of files in that order costs more per file the more there are.
    void listsInInodeOrder()
    {
        for (int n = 0; n < 200; ++n)
            write(m_folder
                      + QStringLiteral("/%1_0").arg(quint64(n + 1) * 0x9e3779b97f4a7c15ULL, 16, 16, QLatin1Char('0')),
                  "x");
        FolderFiles files(m_folder);
        const QStringList names = files.fileNames();
        QCOMPARE(names.size(), 203);
        std::vector<ino_t> inodes;
        for (const QString &name : names) {
            struct stat status;
            QCOMPARE(::stat(QFile::encodeName(m_folder + QLatin1Char('/') + name).constData(), &status), 0);
            inodes.push_back(status.st_ino);
        }
        QVERIFY(std::is_sorted(inodes.begin(), inodes.end()));
    }
#endif

    void readsTheStartOfAFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qsizetype>("maxBytes");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("start") << "a_0" << qsizetype(4) << true << QByteArray("0123");
        QTest::newRow("shorter than asked") << "a_0" << qsizetype(4096) << true << QByteArray("0123456789");
        QTest::newRow("far more than the file holds")
            << "a_0" << (qsizetype(1) << 40) << true << QByteArray("0123456789");
        QTest::newRow("empty file") << "empty" << qsizetype(16) << true << QByteArray();
        QTest::newRow("missing") << "b_0" << qsizetype(16) << false << QByteArray();
        QTest::newRow("folder") << "sub" << qsizetype(16) << false << QByteArray();
        QTest::newRow("symbolic link") << "link_0" << qsizetype(16) << false << QByteArray();
        QTest::newRow("parent") << "../outside" << qsizetype(16) << false << QByteArray();
        QTest::newRow("dot-dot") << ".." << qsizetype(16) << false << QByteArray();
        QTest::newRow("empty name") << "" << qsizetype(16) << false << QByteArray();
    }
    void readsTheStartOfAFile()
    {
        QFETCH(QString, name);
        QFETCH(qsizetype, maxBytes);
        QFETCH(bool, read);
        QFETCH(QByteArray, bytes);
        FolderFiles files(m_folder);
        const std::optional<QByteArray> start = files.readStart(name, maxBytes);
        QCOMPARE(start.has_value(), read);
        if (read)
            QCOMPARE(*start, bytes);
    }

    void removesByName()
    {
        FolderFiles files(m_folder);
        QVERIFY(files.remove(QStringLiteral("a_0")));
        QVERIFY(!QFile::exists(m_folder + QStringLiteral("/a_0")));
        QVERIFY(!files.remove(QStringLiteral("a_0")));
        QVERIFY(!files.remove(QStringLiteral("../outside")));
        // A link goes, not what it points at.
        QVERIFY(files.remove(QStringLiteral("link_0")));
        QVERIFY(!QFileInfo(m_folder + QStringLiteral("/link_0")).isSymLink());
        QVERIFY(QFile::exists(m_root.filePath(QStringLiteral("outside"))));
    }

    void missingFolderHasNothing()
    {
        FolderFiles files(m_root.filePath(QStringLiteral("nowhere")));
        QVERIFY(files.fileNames().isEmpty());
        QVERIFY(!files.readStart(QStringLiteral("a_0"), 16));
        QVERIFY(!files.remove(QStringLiteral("a_0")));
    }

private:
    QTemporaryDir m_root;
    QString m_folder;
};

QTEST_GUILESS_MAIN(TestFolderFiles)
#include "tst_folderfiles.moc"
