// What the package gives desktops and software centres, installed as
// `cmake --install` installs it: the applications-menu entry and the AppStream
// metainfo pass the freedesktop.org checkers, and the icon comes at the sizes
// desktops ask for.
#include "tests/support/toolverdict.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

class TestDesktopFiles : public QObject
{
    Q_OBJECT

    QTemporaryDir m_prefix;
    QString m_share;

private slots:
    void initTestCase()
    {
        QVERIFY(m_prefix.isValid());
        const QString verdict
            = toolVerdict("cmake", {"--install", BUILD_DIR, "--component", "desktop", "--prefix", m_prefix.path()});
        // cmake reports each file it installs.
        QVERIFY2(verdict.contains("Installing:"), qPrintable(verdict));
        m_share = m_prefix.path() + "/share";
    }

    void menuEntry()
    {
        const QString entry = m_share + "/applications/veldmoor.desktop";
        QVERIFY(QFile::exists(entry));
        const QString verdict = toolVerdict("desktop-file-validate", {entry});
        QVERIFY2(verdict.isEmpty(), qPrintable(verdict));
    }

    // It passes the checker, names the installed menu entry, and shows the
    // pictures of docs/screenshots at their sizes.
    void metainfo()
    {
        const QString file = m_share + "/metainfo/example.veldmoor.Veldmoor.metainfo.xml";
        QVERIFY(QFile::exists(file));
        const QString verdict = toolVerdict("appstreamcli", {"validate", "--no-net", file});
        QVERIFY2(verdict.contains("Validation was successful") && !verdict.contains("W:") && !verdict.contains("E:"),
                 qPrintable(verdict));

        QFile xml(file);
        QVERIFY(xml.open(QIODevice::ReadOnly));
        QDomDocument doc;
        QVERIFY(doc.setContent(&xml));
        const QDomElement component = doc.documentElement();
        QCOMPARE(component.firstChildElement("id").text(), QStringLiteral("example.veldmoor.Veldmoor"));
        const QString launchable = component.firstChildElement("launchable").text();
        QVERIFY(QFile::exists(m_share + "/applications/" + launchable));
        QVERIFY(!component.firstChildElement("content_rating").isNull());

        const QDomNodeList images = component.firstChildElement("screenshots").elementsByTagName("image");
        QCOMPARE(images.size(), QDir(SOURCE_DIR "/docs/screenshots").entryList({"*.png"}).size());
        for (int i = 0; i < images.size(); ++i) {
            const QDomElement image = images.at(i).toElement();
            const QImage shot(SOURCE_DIR "/docs/screenshots/" + image.text().section('/', -1));
            QVERIFY2(!shot.isNull(), qPrintable(image.text()));
            QCOMPARE(QSize(image.attribute("width").toInt(), image.attribute("height").toInt()), shot.size());
        }
    }

    void icon_data()
    {
        QTest::addColumn<int>("size");
        for (const int size : {48, 64, 128, 256})
            QTest::addRow("%dx%d", size, size) << size;
    }
    void icon()
    {
        QFETCH(int, size);
        const QImage icon(m_share + QStringLiteral("/icons/hicolor/%1x%1/apps/veldmoor.png").arg(size));
        QCOMPARE(icon.size(), QSize(size, size));
        QVERIFY(icon.hasAlphaChannel());
        // Drawn to the edges of the shield: clear corners, an opaque middle.
        QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(icon.pixel(size / 2, size / 2)), 255);
    }
    void scalableIcon() { QVERIFY(QFile::exists(m_share + "/icons/hicolor/scalable/apps/veldmoor.svg")); }
};

QTEST_GUILESS_MAIN(TestDesktopFiles)
#include "tst_desktopfiles.moc"
