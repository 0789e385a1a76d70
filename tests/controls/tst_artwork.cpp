// The windows' pictures on a screen scaled 2x (the test runs with
// QT_SCALE_FACTOR=2): each has a picture of twice the size, the windows draw
// those pixel for pixel, and sizes, click areas and the launcher's shape stay
// in window coordinates.
#include "controls/MyImage.h"
#include "controls/artwork.h"
#include "game/GameForm.h"
#include "launcher/EnterForm.h"
#include "tests/support/testmain.h"

#include <QDirIterator>
#include <QLabel>

namespace {

// Lists the single-size pictures of both resource folders, without descending into subfolders. The
// @2x files are left out since each is checked as the partner of a listed one, and sorting keeps
// the order of the test rows stable.
QStringList pictures()
{
    QStringList found;
    for (const QString &folder : {QStringLiteral(":/launcher"), QStringLiteral(":/game")}) {
        QDirIterator it(folder, {QStringLiteral("*.png")});
        while (it.hasNext()) {
            const QString path = it.next();
            if (!path.endsWith(QLatin1String("@2x.png")))
                found << path;
        }
    }
    found.sort();
    return found;
}

// The pixels the widget draws itself with on this screen.
QImage drawn(QWidget *widget)
{
    // On a 2x screen grab() returns device pixels, so a 130x60 widget gives a 260x120 image. RGB32
    // puts it in the same format as twiceSized, without alpha.
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Where two pictures' pixels first differ, or an empty string.
QString firstDifference(const QImage &a, const QImage &b)
{
    // Sizes go first, as pixel() needs coordinates that lie inside both images.
    if (a.size() != b.size())
        return QStringLiteral("sizes %1x%2 and %3x%4").arg(a.width()).arg(a.height()).arg(b.width()).arg(b.height());
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return QStringLiteral("at %1,%2: %3 and %4")
                    .arg(x)
                    .arg(y)
                    .arg(a.pixel(x, y), 8, 16)
                    .arg(b.pixel(x, y), 8, 16);
    return {};
}

QImage twiceSized(const QString &path)
{
    QString at2x = path;
    at2x.replace(QLatin1String(".png"), QLatin1String("@2x.png"));
    return QImage(at2x).convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestArtwork : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Resources linked in from a static library are registered only when asked for by name.
        // This has to happen before pictures() reads the folders.
        Q_INIT_RESOURCE(launcher);
        Q_INIT_RESOURCE(game);
    }

    void twiceTheSize_data()
    {
        QTest::addColumn<QString>("path");
        const QStringList all = pictures();
        // Guards against an empty or nearly empty list, with which the test would pass while
        // checking next to nothing.
        QVERIFY(all.size() >= 30);
        for (const QString &path : all)
            QTest::newRow(qPrintable(path)) << path;
    }
    void twiceTheSize()
    {
        QFETCH(QString, path);
        const QImage single(path);
        QCOMPARE(twiceSized(path).size(), single.size() * 2);
        // Ratio 1 gets the single picture, while 2 and 3 both get the double one marked as 2.0. In
        // each case the size in window coordinates stays that of the single picture.
        for (const qreal ratio : {1.0, 2.0, 3.0}) {
            const QPixmap picture = loadArtwork(path, ratio);
            QCOMPARE(picture.devicePixelRatio(), ratio > 1 ? 2.0 : 1.0);
            QCOMPARE(picture.deviceIndependentSize().toSize(), single.size());
        }
    }

    void windowsDrawTheTwiceSizedPictures()
    {
        // At another scale the pixel comparisons below would fail for a reason that has nothing to
        // do with the pictures.
        QCOMPARE(qApp->devicePixelRatio(), 2.0);
        TForm1 launcher(TestProfile(), 0);
        TForm2 game(TestProfile());
        launcher.show();
        game.show();
        QVERIFY(QTest::qWaitForWindowExposed(&launcher));
        QVERIFY(QTest::qWaitForWindowExposed(&game));

        QCOMPARE(firstDifference(drawn(launcher.GraphicControl12), twiceSized(":/launcher/site-normal.png")),
                 QString());
        QCOMPARE(firstDifference(drawn(launcher.GraphicControl11), twiceSized(":/launcher/close-normal.png")),
                 QString());
        QCOMPARE(firstDifference(drawn(game.GraphicControl11), twiceSized(":/game/close-normal.png")), QString());
        QCOMPARE(launcher.Image1->pixmap().devicePixelRatio(), 2.0);

        // Window coordinates as on an unscaled screen.
        QCOMPARE(launcher.GraphicControl12->size(), QSize(130, 60));
        // 260x120 pixels at ratio 2 measure 130x60 in window coordinates.
        QCOMPARE(launcher.GraphicControl12->SkinNormal().deviceIndependentSize().toSize(), QSize(130, 60));
        // The mask must not be scaled: in device pixels this rectangle would be 2216x1364.
        QCOMPARE(launcher.mask().boundingRect(), QRect(4, 3, 1108, 682));
    }
};

VELDMOOR_TEST_MAIN(TestArtwork)
#include "tst_artwork.moc"
