#include "launcher/handover.h"
#include "launcher/hittest.h"
#include "launcher/windowshape.h"
#include "tests/support/testmain.h"

#include <QImage>

Q_DECLARE_METATYPE(LauncherHit)
Q_DECLARE_METATYPE(HandOverKind)

class TestLauncherLogic : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { Q_INIT_RESOURCE(launcher); }

    void hitTest_data()
    {
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<QPoint>("origin");
        QTest::addColumn<LauncherHit>("hit");
        // For each window position: the same points relative to the window.
        const QList<QPair<const char *, QPoint>> origins = {
            {"primary", QPoint(360, 125)},
            {"monitor left", QPoint(-1500, 125)},
            {"monitor above", QPoint(200, -900)},
            {"left and above", QPoint(-1134, -691)},
        };
        for (const auto &[name, o] : origins) {
            auto row = [&](const char *what, QPoint rel, LauncherHit hit) {
                QTest::addRow("%s: %s", name, what) << o + rel << o << hit;
            };
            row("top left corner", {0, 0}, LauncherHit::Caption);
            row("middle", {500, 300}, LauncherHit::Caption);
            row("last pixel", {1133, 690}, LauncherHit::BottomRight);
            row("two columns in, two rows up", {1132, 689}, LauncherHit::BottomRight);
            row("third column from the right", {1131, 300}, LauncherHit::Caption);
            row("last column", {1133, 300}, LauncherHit::Right);
            row("second last column", {1132, 0}, LauncherHit::Right);
            row("last row", {500, 690}, LauncherHit::Bottom);
            row("left edge, second last row", {0, 689}, LauncherHit::Bottom);
            row("third row from the bottom", {500, 688}, LauncherHit::Caption);
            row("left of the window", {-1, 300}, LauncherHit::Outside);
            row("above the window", {500, -1}, LauncherHit::Outside);
            row("right of the window", {1134, 300}, LauncherHit::Right);
            row("below the window", {500, 691}, LauncherHit::Bottom);
        }
    }
    void hitTest()
    {
        QFETCH(QPoint, pointer);
        QFETCH(QPoint, origin);
        QFETCH(LauncherHit, hit);
        QCOMPARE(LauncherHitTest(pointer.x(), pointer.y(), origin.x(), origin.y(), 1134, 691), hit);
    }

    void handOver_data()
    {
        QTest::addColumn<QByteArray>("address");
        QTest::addColumn<HandOverKind>("kind");
        QTest::addColumn<QByteArray>("game");
        QTest::newRow("load-game link") << QByteArray("client://loadgame|http://g.example/play?s=1")
                                        << HandOverKind::LoadGame << QByteArray("http://g.example/play?s=1");
        QTest::newRow("capital first letter") << QByteArray("Client://loadgame|http://g.example/")
                                              << HandOverKind::LoadGame << QByteArray("http://g.example/");
        QTest::newRow("any first character") << QByteArray("#lient://loadgame|x") << HandOverKind::LoadGame
                                             << QByteArray("x");
        QTest::newRow("two characters before the marker")
            << QByteArray("xclient://loadgame|http://g.example/") << HandOverKind::LoadGame
            << QByteArray("|http://g.example/");
        QTest::newRow("18-byte link") << QByteArray("client://loadgame|") << HandOverKind::LoadGame << QByteArray();
        QTest::newRow("17-byte link") << QByteArray("lient://loadgame|") << HandOverKind::LoadGame << QByteArray();
        QTest::newRow("marker inside an address")
            << QByteArray("http://a.example/x?client://loadgame|y") << HandOverKind::LoadGame
            << QByteArray("?client://loadgame|y");
        QTest::newRow("both markers") << QByteArray("client://loadgame|http://g.example/?openmode=1")
                                      << HandOverKind::LoadGame << QByteArray("http://g.example/?openmode=1");
        QTest::newRow("openmode=1") << QByteArray("http://g.example/play?openmode=1&s=2") << HandOverKind::OpenMode
                                    << QByteArray();
        QTest::newRow("openmode=12") << QByteArray("http://g.example/?openmode=12") << HandOverKind::OpenMode
                                     << QByteArray();
        QTest::newRow("openmode=0") << QByteArray("http://g.example/?openmode=0") << HandOverKind::None
                                    << QByteArray();
        QTest::newRow("marker in capitals") << QByteArray("CLIENT://LOADGAME|http://g.example/")
                                            << HandOverKind::None << QByteArray();
        QTest::newRow("OPENMODE=1") << QByteArray("http://g.example/?OPENMODE=1") << HandOverKind::None
                                    << QByteArray();
        QTest::newRow("about:blank") << QByteArray("about:blank") << HandOverKind::None << QByteArray();
    }
    void handOver()
    {
        QFETCH(QByteArray, address);
        QFETCH(HandOverKind, kind);
        QFETCH(QByteArray, game);
        const std::string_view text(address.constData(), size_t(address.size()));
        QCOMPARE(HandOverBeforeNavigate(text), kind);
        QCOMPARE(HasLoadGameMarker(text), kind == HandOverKind::LoadGame);
        if (kind == HandOverKind::LoadGame)
            QCOMPARE(QByteArray::fromStdString(GameAddressOf(text)), game);
    }

    void opaqueRegionFollowsAlpha()
    {
        QImage picture(6, 4, QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        picture.setPixelColor(1, 1, QColor(10, 20, 30, 255));
        picture.setPixelColor(2, 1, QColor(10, 20, 30, 1));
        picture.setPixelColor(4, 2, QColor(0, 0, 255, 255));
        const QRegion region = OpaqueRegion(picture);
        QCOMPARE(region, QRegion(1, 1, 2, 1) + QRegion(4, 2, 1, 1));

        const QRegion shape = OpaqueRegion(QImage(QStringLiteral(":/launcher/background.png")));
        QCOMPARE(shape.boundingRect(), QRect(QPoint(4, 3), QPoint(1111, 684)));
    }
};

VELDMOOR_TEST_MAIN(TestLauncherLogic)
#include "tst_launcherlogic.moc"
