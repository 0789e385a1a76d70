#include "platform/graphicsdevice.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestGraphicsDevice : public QObject
{
    Q_OBJECT
private slots:
    // A device folder holding these entries (a trailing "/" makes a folder).
    void devicesFound_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<bool>("found");
        QTest::newRow("nothing") << QStringList{} << false;
        QTest::newRow("empty dri folder") << QStringList{"dri/"} << false;
        QTest::newRow("only the dri folder's links") << QStringList{"dri/by-path/"} << false;
        QTest::newRow("card") << QStringList{"dri/card0"} << true;
        QTest::newRow("render node") << QStringList{"dri/renderD128"} << true;
        QTest::newRow("vendor driver without dri") << QStringList{"nvidia0"} << true;
        QTest::newRow("vendor control device only") << QStringList{"nvidiactl"} << false;
        QTest::newRow("other devices") << QStringList{"null", "tty0", "fb0"} << false;
    }
    void devicesFound()
    {
        QFETCH(QStringList, entries);
        QFETCH(bool, found);
        QTemporaryDir dev;
        for (const QString &entry : entries) {
            if (entry.endsWith('/')) {
                QVERIFY(QDir(dev.path()).mkpath(entry));
            } else {
                QDir(dev.path()).mkpath(QFileInfo(entry).path());
                QFile file(dev.filePath(entry));
                QVERIFY(file.open(QIODevice::WriteOnly));
            }
        }
        QCOMPARE(hasGraphicsDevice(dev.path()), found);
    }
};

QTEST_APPLESS_MAIN(TestGraphicsDevice)
#include "tst_graphicsdevice.moc"
