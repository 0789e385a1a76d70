#include "launcher/handover.h"
#include "launcher/hittest.h"
#include "launcher/launcherscale.h"
#include "launcher/pagetrust.h"
#include "launcher/quicklinks.h"
#include "launcher/windowshape.h"
#include "platform/workarea.h"
#include "tests/support/testmain.h"

#include <QImage>

Q_DECLARE_METATYPE(FrameHit)
Q_DECLARE_METATYPE(HandOverKind)
Q_DECLARE_METATYPE(ClaimStep)
Q_DECLARE_METATYPE(StartKind)
Q_DECLARE_METATYPE(LinkColumn)
Q_DECLARE_METATYPE(NavigationSource)
Q_DECLARE_METATYPE(HandOverRefusal)

namespace {

// A document as the rows write it: "top", or a frame's origin and then those
// of the frames around it.
DocumentOrigin document(const QStringList &origins)
{
    if (origins == QStringList{"top"})
        return {QUrl("http://www.partner.example"), true, {}};
    DocumentOrigin frame{QUrl(origins.first()), false, {}};
    for (const QString &ancestor : origins.mid(1))
        frame.ancestors.append(QUrl(ancestor));
    return frame;
}

NavigationRequest made(NavigationSource source, const QStringList &maker)
{
    NavigationRequest navigation;
    navigation.Source = source;
    navigation.Maker = document(maker);
    return navigation;
}

const QString kFeatures = "','_blank','channelmode=1,resizable=yes,toolbar=no,menubar=no,titlebar=no,scrollbars=yes');";
} // namespace

class TestLauncherLogic : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { Q_INIT_RESOURCE(launcher); }

    // The launcher, designed at (360, 125) with 1134 × 691, on the screens
    // players have. A 2× scaled screen counts in half its pixels.
    void placement_data()
    {
        QTest::addColumn<QRect>("workArea");
        QTest::addColumn<QPoint>("position");

        QTest::newRow("1920x1080") << QRect(0, 0, 1920, 1080) << QPoint(360, 125);
        QTest::newRow("1920x1080, panel below") << QRect(0, 0, 1920, 1040) << QPoint(360, 125);
        QTest::newRow("1366x768: least move, left and up") << QRect(0, 0, 1366, 768) << QPoint(232, 77);
        QTest::newRow("1366x768, panel below") << QRect(0, 0, 1366, 728) << QPoint(232, 37);
        QTest::newRow("1366x768, panel above") << QRect(0, 30, 1366, 738) << QPoint(232, 77);
        QTest::newRow("1280x720") << QRect(0, 0, 1280, 720) << QPoint(146, 29);
        QTest::newRow("1280x720, panel left") << QRect(48, 0, 1232, 720) << QPoint(146, 29);
        QTest::newRow("1280x720, panel below: too low, centred") << QRect(0, 0, 1280, 680) << QPoint(146, -5);
        QTest::newRow("1280x720, panel above: too low, centred") << QRect(0, 40, 1280, 680) << QPoint(146, 35);
        QTest::newRow("3840x2160 at 2x") << QRect(0, 0, 1920, 1080) << QPoint(360, 125);
        QTest::newRow("2732x1536 at 2x") << QRect(0, 0, 1366, 768) << QPoint(232, 77);
        QTest::newRow("2560x1440 at 2x, panel below: centred") << QRect(0, 0, 1280, 680) << QPoint(146, -5);
        QTest::newRow("1024x600: centred both ways") << QRect(0, 0, 1024, 600) << QPoint(-55, -45);
    }
    void placement()
    {
        QFETCH(QRect, workArea);
        QTEST(fitToWorkArea(QRect(360, 125, 1134, 691), workArea).topLeft(), "position");
        QCOMPARE(fitToWorkArea(QRect(360, 125, 1134, 691), workArea).size(), QSize(1134, 691));
    }

    // On every screen and desktop scale players have, the launcher as placed
    // lies wholly on the work area's pixels: at its designed size where that
    // fits, else drawn smaller by one factor, as large as the work area holds.
    // The work area is in Qt's coordinates: the screen's pixels over the scale.
    void scaledPlacement_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("panel"); // along the bottom, in the screen's pixels
        QTest::addColumn<qreal>("ratio");
        for (const QSize screen : {QSize(1366, 768), QSize(1280, 720)})
            for (const qreal ratio : {1.0, 1.25, 1.5})
                for (const int panel : {0, 40})
                    QTest::addRow("%dx%d at %g, panel %d", screen.width(), screen.height(), ratio, panel)
                        << screen << panel << ratio;
        for (const qreal ratio : {1.0, 1.25, 1.5, 1.75, 2.0})
            for (const int panel : {0, 48})
                QTest::addRow("1920x1080 at %g, panel %d", ratio, panel) << QSize(1920, 1080) << panel << ratio;
        QTest::newRow("1600x1000 at 2") << QSize(1600, 1000) << 0 << 2.0;
        QTest::newRow("1366x768 at 1.75") << QSize(1366, 768) << 0 << 1.75;
    }
    void scaledPlacement()
    {
        QFETCH(QSize, screen);
        QFETCH(int, panel);
        QFETCH(qreal, ratio);
        const QRect pixels(0, 0, screen.width(), screen.height() - panel);
        // Qt's own rounding of the screen's pixels to its coordinates.
        const QRect workArea(0, 0, qRound(pixels.width() / ratio), qRound(pixels.height() / ratio));
        const QSize designed(1134, 691);
        const qreal scale = launcherScale(workArea.size(), designed);
        const QRect window = withinScreenPixels(
            fitToWorkArea(QRect(QPoint(360, 125), scaledRect(QRect(QPoint(), designed), scale).size()), workArea),
            workArea, ratio);
        // As Qt rounds a window's edges to the screen's pixels.
        const QRect shown(qRound(window.x() * ratio), qRound(window.y() * ratio), qRound(window.width() * ratio),
                          qRound(window.height() * ratio));
        QVERIFY2(pixels.contains(shown), qPrintable(QDebug::toString(shown)));
        if (designed.width() <= workArea.width() && designed.height() <= workArea.height()) {
            QCOMPARE(scale, 1.0);
            QCOMPARE(window.size(), designed);
        } else {
            QVERIFY(scale < 1.0);
            QVERIFY2(window.width() >= workArea.width() - 1 || window.height() >= workArea.height() - 1,
                     qPrintable(QDebug::toString(window)));
        }
        // The close button, the top right of its pieces, is within the window.
        QVERIFY(QRect(QPoint(), window.size()).contains(scaledRect(QRect(1050, 60, 36, 36), scale)));
    }

    // Pieces that meet as designed meet when drawn smaller; the scale keeps the designed ratio.
    void scaledRects_data()
    {
        QTest::addColumn<QRect>("designed");
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<QRect>("scaled");
        QTest::newRow("as designed") << QRect(594, 119, 130, 60) << 1.0 << QRect(594, 119, 130, 60);
        QTest::newRow("edges rounded") << QRect(594, 119, 130, 60) << 0.8886 << QRect(528, 106, 115, 53);
        QTest::newRow("its neighbour starts where it ends")
            << QRect(724, 119, 17, 60) << 0.8886 << QRect(643, 106, 15, 53);
        QTest::newRow("left of its panel") << QRect(-2, -2, 681, 366) << 0.7409 << QRect(-1, -1, 504, 271);
    }
    void scaledRects()
    {
        QFETCH(QRect, designed);
        QFETCH(qreal, scale);
        QTEST(scaledRect(designed, scale), "scaled");
    }

    // Qt rounds a window's position and size to the screen's pixels one by
    // one: on a work area that fills the screen, the window is moved in and,
    // where it fills the work area, made smaller until its pixels lie on it.
    void keptOnScreenPixels_data()
    {
        QTest::addColumn<QRect>("window");
        QTest::addColumn<QRect>("workArea");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QRect>("kept");
        QTest::newRow("unscaled: as it is")
            << QRect(232, 77, 1134, 691) << QRect(0, 0, 1366, 768) << 1.0 << QRect(232, 77, 1134, 691);
        QTest::newRow("2x: as it is") << QRect(0, 0, 800, 500) << QRect(0, 0, 800, 500) << 2.0 << QRect(0, 0, 800, 500);
        QTest::newRow("1920x1080 at 1.5, at the bottom: a pixel up")
            << QRect(146, 29, 1134, 691) << QRect(0, 0, 1280, 720) << 1.5 << QRect(146, 28, 1134, 691);
        QTest::newRow("1366x768 at 1.5, at the right: a pixel left")
            << QRect(71, 0, 840, 512) << QRect(0, 0, 911, 512) << 1.5 << QRect(70, 0, 840, 512);
        QTest::newRow("1366x768 at 1.75, filled: a pixel narrower")
            << QRect(0, 0, 781, 439) << QRect(0, 0, 781, 439) << 1.75 << QRect(0, 0, 780, 439);
        // 767 pixels would give the same work area of 614: the window keeps to those.
        QTest::newRow("1366x768 at 1.25, filled: a pixel lower")
            << QRect(0, 0, 1093, 614) << QRect(0, 0, 1093, 614) << 1.25 << QRect(0, 0, 1093, 613);
        QTest::newRow("1280x720 at 1.25, filled: as it is")
            << QRect(0, 0, 1024, 576) << QRect(0, 0, 1024, 576) << 1.25 << QRect(0, 0, 1024, 576);
    }
    void keptOnScreenPixels()
    {
        QFETCH(QRect, window);
        QFETCH(QRect, workArea);
        QFETCH(qreal, ratio);
        QTEST(::withinScreenPixels(window, workArea, ratio), "kept");
    }

    void hitTest_data()
    {
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<QPoint>("origin");
        QTest::addColumn<FrameHit>("hit");
        // For each window position: the same points relative to the window.
        const QList<QPair<const char *, QPoint>> origins = {
            {"primary", QPoint(360, 125)},
            {"monitor left", QPoint(-1500, 125)},
            {"monitor above", QPoint(200, -900)},
            {"left and above", QPoint(-1134, -691)},
        };
        for (const auto &[name, o] : origins) {
            auto row = [&](const char *what, QPoint rel, FrameHit hit) {
                QTest::addRow("%s: %s", name, what) << o + rel << o << hit;
            };
            row("top left corner", {0, 0}, FrameHit::Caption);
            row("middle", {500, 300}, FrameHit::Caption);
            row("last pixel", {1133, 690}, FrameHit::BottomRight);
            row("two columns in, two rows up", {1132, 689}, FrameHit::BottomRight);
            row("third column from the right", {1131, 300}, FrameHit::Caption);
            row("last column", {1133, 300}, FrameHit::Right);
            row("second last column", {1132, 0}, FrameHit::Right);
            row("last row", {500, 690}, FrameHit::Bottom);
            row("left edge, second last row", {0, 689}, FrameHit::Bottom);
            row("third row from the bottom", {500, 688}, FrameHit::Caption);
            row("left of the window", {-1, 300}, FrameHit::None);
            row("above the window", {500, -1}, FrameHit::None);
            row("right of the window", {1134, 300}, FrameHit::Right);
            row("below the window", {500, 691}, FrameHit::Bottom);
        }
    }
    void hitTest()
    {
        QFETCH(QPoint, pointer);
        QFETCH(QPoint, origin);
        QFETCH(FrameHit, hit);
        QCOMPARE(launcherHitTest(pointer.x(), pointer.y(), origin.x(), origin.y(), 1134, 691), hit);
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
        QTest::newRow("any first character")
            << QByteArray("#lient://loadgame|x") << HandOverKind::LoadGame << QByteArray("x");
        QTest::newRow("18-byte link") << QByteArray("client://loadgame|") << HandOverKind::LoadGame << QByteArray();
        // The marker counts only where a load-game link has it.
        QTest::newRow("two characters before the marker")
            << QByteArray("xclient://loadgame|http://g.example/") << HandOverKind::None << QByteArray();
        QTest::newRow("17-byte link") << QByteArray("lient://loadgame|") << HandOverKind::None << QByteArray();
        QTest::newRow("marker inside an address")
            << QByteArray("http://a.example/x?client://loadgame|http://evil.example/") << HandOverKind::None
            << QByteArray();
        QTest::newRow("marker inside an open-mode address")
            << QByteArray("http://a.example/x?openmode=1&client://loadgame|http://evil.example/")
            << HandOverKind::OpenMode << QByteArray();
        QTest::newRow("both markers") << QByteArray("client://loadgame|http://g.example/?openmode=1")
                                      << HandOverKind::LoadGame << QByteArray("http://g.example/?openmode=1");
        QTest::newRow("openmode=1") << QByteArray("http://g.example/play?openmode=1&s=2") << HandOverKind::OpenMode
                                    << QByteArray();
        QTest::newRow("openmode=12") << QByteArray("http://g.example/?openmode=12") << HandOverKind::OpenMode
                                     << QByteArray();
        QTest::newRow("openmode=0") << QByteArray("http://g.example/?openmode=0") << HandOverKind::None << QByteArray();
        QTest::newRow("marker in capitals")
            << QByteArray("CLIENT://LOADGAME|http://g.example/") << HandOverKind::None << QByteArray();
        QTest::newRow("OPENMODE=1") << QByteArray("http://g.example/?OPENMODE=1") << HandOverKind::None << QByteArray();
        QTest::newRow("about:blank") << QByteArray("about:blank") << HandOverKind::None << QByteArray();
    }
    void handOver()
    {
        QFETCH(QByteArray, address);
        QFETCH(HandOverKind, kind);
        QFETCH(QByteArray, game);
        const std::string_view text(address.constData(), size_t(address.size()));
        QCOMPARE(handOverBeforeNavigate(text), kind);
        QCOMPARE(isLoadGameLink(text), kind == HandOverKind::LoadGame);
        QCOMPARE(QByteArray::fromStdString(gameAddressOf(text)), game);
    }

    // What each path of the hand-over asks for: the claim's place in the
    // sequence, how the game starts and at which address.
    void handOverRequest_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("completed"); // seen on completion rather than before navigating
        QTest::addColumn<bool>("handsOver");
        QTest::addColumn<ClaimStep>("claim");
        QTest::addColumn<StartKind>("kind");
        QTest::addColumn<QString>("game");
        const QString link = "client://loadgame|http://g.example/play?s=1";
        const QString openMode = "http://g.example/play?openmode=1";
        QTest::newRow("load-game link") << link << false << true << ClaimStep::AfterLeaving << StartKind::WithRequest
                                        << "http://g.example/play?s=1";
        QTest::newRow("open mode") << openMode << false << true << ClaimStep::BeforeLeaving << StartKind::AtUrl
                                   << openMode;
        QTest::newRow("both markers") << link + "&openmode=1" << false << true << ClaimStep::AfterLeaving
                                      << StartKind::WithRequest << "http://g.example/play?s=1&openmode=1";
        QTest::newRow("ordinary") << "http://g.example/" << false << false << ClaimStep::Never << StartKind::AtUrl
                                  << QString();
        QTest::newRow("load-game link completed")
            << link << true << true << ClaimStep::Never << StartKind::AtUrl << "http://g.example/play?s=1";
        QTest::newRow("open mode completed")
            << openMode << true << false << ClaimStep::Never << StartKind::AtUrl << QString();
        QTest::newRow("blank page completed")
            << "about:blank" << true << false << ClaimStep::Never << StartKind::AtUrl << QString();
    }
    void handOverRequest()
    {
        QFETCH(QString, url);
        QFETCH(bool, completed);
        const QByteArray postData("user=ann");
        const QString headers("Content-Type: application/x-www-form-urlencoded\r\n");
        const std::optional<HandOverRequest> request
            = completed ? handOverOnCompletion(28, url) : handOverBeforeNavigate(28, url, 4, postData, headers);
        QTEST(request.has_value(), "handsOver");
        if (!request)
            return;
        QTEST(request->claim, "claim");
        QTEST(request->start.kind, "kind");
        QTEST(request->start.address, "game");
        QCOMPARE(request->start.channel, 28);
        // Only a re-sent request carries the intercepted navigation's parts.
        const bool resent = request->start.kind == StartKind::WithRequest;
        QCOMPARE(request->start.flags, resent ? 4 : 0);
        QCOMPARE(request->start.postData, resent ? postData : QByteArray());
        QCOMPARE(request->start.headers, resent ? headers : QString());
    }

    // Who may hand over, and where to. The top page is www.partner.example's
    // unless a row says otherwise. A maker "top" is the top page itself; a
    // frame's maker lists its origin and then those of the frames around it.
    void handOverCheck_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("post");
        QTest::addColumn<NavigationSource>("source");
        QTest::addColumn<QStringList>("maker");
        QTest::addColumn<QString>("topPage");
        QTest::addColumn<HandOverRefusal>("refusal");
        const QString top = "http://www.partner.example/login";
        const QString link = "client://loadgame|";
        const QStringList topDoc{"top"};
        const QStringList passport{"http://passport.partner.example", "http://www.partner.example"};
        const QStringList ads{"http://ads.other.example", "http://www.partner.example"};
        const auto page = NavigationSource::Page, program = NavigationSource::Program,
                   engine = NavigationSource::Initiator, other = NavigationSource::Other;
        const auto none = HandOverRefusal::None, scheme = HandOverRefusal::Scheme, maker = HandOverRefusal::Maker;
        // The game address.
        for (const char *game :
             {"file:///tmp/evil.html", "javascript:fetch('/x')", "data:text/html,x",
              "view-source:http://www.partner.example/", "chrome://gpu", "qrc:/launcher/x.png", "veldmoor-bridge:/a/1",
              "veldmoor-flash://player/ruffle.js", "ftp://x.example/", "GAME", "http://", "http://[::1", "HTTP:/x"})
            QTest::newRow(qPrintable(QString("to %1").arg(game)))
                << link + game << false << page << topDoc << top << scheme;
        QTest::newRow("typed, to a file")
            << link + "file:///tmp/evil.html" << false << program << topDoc << top << scheme;
        QTest::newRow("open mode of a file")
            << "file:///tmp/evil.html?openmode=1" << false << page << topDoc << top << scheme;
        QTest::newRow("short link: a blank game window") << link << true << page << topDoc << top << none;
        QTest::newRow("https, capital scheme")
            << link + "HTTPS://s1.game.example/x" << false << page << topDoc << top << none;
        // The partner's own, wherever its game is.
        QTest::newRow("top page, to another site")
            << link + "http://s1.game.example/x" << false << page << topDoc << top << none;
        QTest::newRow("top page posts to another site")
            << link + "http://s1.game.example/x" << true << page << topDoc << top << none;
        QTest::newRow("top page, open mode of another site")
            << "http://s1.game.example/x?openmode=1" << false << page << topDoc << top << none;
        QTest::newRow("frame of the same site posts to another site")
            << link + "http://s1.game.example/x" << true << page << passport << top << none;
        QTest::newRow("frame on the same IP address")
            << link + "http://127.0.0.1:8080/x" << false << page
            << QStringList{"http://127.0.0.1:9000", "http://127.0.0.1:8080"} << "http://127.0.0.1:8080/login" << none;
        QTest::newRow("typed open mode, any site")
            << "http://s1.game.example/?openmode=1" << false << program << topDoc << top << none;
        // As the engine names the document that started it: its origin alone.
        QTest::newRow("engine names the top page's origin") << "http://s1.game.example/x?openmode=1" << false << engine
                                                            << QStringList{"http://www.partner.example"} << top << none;
        QTest::newRow("engine names a document of the site")
            << link + "http://s1.game.example/x" << true << engine << QStringList{"http://passport.partner.example"}
            << top << none;
        // Strangers.
        QTest::newRow("frame of another site")
            << link + "http://www.partner.example/x" << false << page << ads << top << maker;
        QTest::newRow("frame of the site inside a frame of another site")
            << link + "http://www.partner.example/x" << false << page
            << QStringList{"http://passport.partner.example", "http://ads.other.example", "http://www.partner.example"}
            << top << maker;
        QTest::newRow("frame of a sibling under a public suffix")
            << link + "http://a.co.uk/x" << false << page << QStringList{"http://b.co.uk", "http://a.co.uk"}
            << "http://a.co.uk/" << maker;
        QTest::newRow("frame of an opaque origin") << link + "http://www.partner.example/x" << false << page
                                                   << QStringList{"null", "http://www.partner.example"} << top << maker;
        QTest::newRow("frame on localhost under 127.0.0.1")
            << link + "http://127.0.0.1:8080/x" << false << page
            << QStringList{"http://localhost:8080", "http://127.0.0.1:8080"} << "http://127.0.0.1:8080/login" << maker;
        QTest::newRow("engine names a document of another site")
            << "http://www.partner.example/x?openmode=1" << false << engine << QStringList{"http://ads.other.example"}
            << top << maker;
        QTest::newRow("engine names an opaque origin")
            << "http://www.partner.example/x?openmode=1" << false << engine << QStringList{"null"} << top << maker;
        QTest::newRow("engine names no one")
            << "http://www.partner.example/x?openmode=1" << false << engine << QStringList{""} << top << maker;
        QTest::newRow("a page whose navigations are not named")
            << "http://www.partner.example/x?openmode=1" << false << other << topDoc << top << maker;
    }
    void handOverCheck()
    {
        QFETCH(QString, url);
        QFETCH(bool, post);
        QFETCH(NavigationSource, source);
        QFETCH(QStringList, maker);
        QFETCH(QString, topPage);
        const auto request = handOverBeforeNavigate(1, url, 0, post ? QByteArray("a=1") : QByteArray(), QString());
        QVERIFY(request);
        NavigationRequest navigation = made(source, maker);
        QTEST(checkHandOver(*request, navigation, QUrl(topPage)), "refusal");
        // The launcher's page takes what the partner asks for; strangers' asks go nowhere.
        QCOMPARE(::launcherTakesNavigation(navigation, QUrl(topPage)), madeByPartner(navigation, QUrl(topPage)));
    }

    // The launcher's page goes only where the program and the partner send
    // it; its frames go where they go.
    void launcherTakesNavigation_data()
    {
        QTest::addColumn<bool>("topLevel");
        QTest::addColumn<NavigationSource>("source");
        QTest::addColumn<QStringList>("maker");
        QTest::addColumn<bool>("taken");
        const QStringList topDoc{"top"};
        const QStringList passport{"http://passport.partner.example", "http://www.partner.example"};
        const QStringList ads{"http://ads.other.example", "http://www.partner.example"};
        const auto page = NavigationSource::Page, engine = NavigationSource::Initiator, other = NavigationSource::Other;
        QTest::newRow("program") << true << NavigationSource::Program << topDoc << true;
        QTest::newRow("top page's own") << true << page << topDoc << true;
        QTest::newRow("partner's frame aims at the top page") << true << page << passport << true;
        QTest::newRow("stranger's frame aims at the top page") << true << page << ads << false;
        QTest::newRow("engine names the partner's frame")
            << true << engine << QStringList{"http://passport.partner.example"} << true;
        QTest::newRow("engine names a stranger's frame")
            << true << engine << QStringList{"http://ads.other.example"} << false;
        QTest::newRow("no one named: history, a blank page") << true << other << topDoc << false;
        QTest::newRow("a stranger's frame navigates itself") << false << page << ads << true;
        QTest::newRow("unnamed frame navigation") << false << other << topDoc << true;
    }
    void launcherTakesNavigation()
    {
        QFETCH(bool, topLevel);
        QFETCH(NavigationSource, source);
        QFETCH(QStringList, maker);
        NavigationRequest navigation = made(source, maker);
        navigation.TopLevel = topLevel;
        QTEST(::launcherTakesNavigation(navigation, QUrl("http://www.partner.example/login")), "taken");
    }

    // Only the top page's own completion of a load-game link counts.
    void handOverCheckOnCompletion()
    {
        const auto request = handOverOnCompletion(1, "c" + QString(LoadGameMarker.data()) + "http://s1.game.example/x");
        QVERIFY(request);
        QCOMPARE(
            checkHandOver(*request, made(NavigationSource::Page, {"top"}), QUrl("http://www.partner.example/login")),
            HandOverRefusal::None);
        QVERIFY(!handOverOnCompletion(1, "http://www.partner.example/?lient://loadgame|http://s1.game.example/x"));
    }

    void loadingNotice_data()
    {
        QTest::addColumn<bool>("pending");
        QTest::addColumn<QByteArray>("completed");
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<bool>("shown");
        QTest::newRow("first blank page") << true << QByteArray("about:blank") << QByteArray("about:blank") << true;
        QTest::newRow("already shown") << false << QByteArray("about:blank") << QByteArray("about:blank") << false;
        QTest::newRow("capital letter") << true << QByteArray("About:blank") << QByteArray("About:blank") << false;
        QTest::newRow("blank frame of a partner's page")
            << true << QByteArray("about:blank") << QByteArray("http://login.example/") << false;
        QTest::newRow("partner's page") << true << QByteArray("http://login.example/")
                                        << QByteArray("http://login.example/") << false;
    }
    void loadingNotice()
    {
        QFETCH(bool, pending);
        QFETCH(QByteArray, completed);
        QFETCH(QByteArray, page);
        QTEST(showsLoadingNotice(pending, completed.toStdString(), page.toStdString()), "shown");
    }

    void quickLinks_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<LinkColumn>("column");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("result"); // the script, or the address
        const int shell = QuickLinkAction::Shell, script = QuickLinkAction::PageScript, nav = QuickLinkAction::Navigate,
                  nothing = QuickLinkAction::Nothing;
        QTest::newRow("3 site") << 3 << LinkColumn::SiteLink << script
                                << "window.open('https://www.playhub.example.com/veldmoor/" + kFeatures;
        QTest::newRow("3 recharge") << 3 << LinkColumn::RechargeLink << script
                                    << "window.open('https://pay.playhub.example.com/?game=veldmoor&account={ACCOUNT}"
                                           + kFeatures;
        QTest::newRow("974 forum") << 974 << LinkColumn::ForumLink << script
                                   << "window.open('http://bbs.partner974.example.org/veldmoor/" + kFeatures;
        QTest::newRow("1 service") << 1 << LinkColumn::ServiceLink << shell
                                   << "http://kf.partner001.example.org/veldmoor/";
        QTest::newRow("135 forum") << 135 << LinkColumn::ForumLink << shell
                                   << "http://bbs.partner135.example.org/veldmoor/";
        QTest::newRow("121 site") << 121 << LinkColumn::SiteLink << shell
                                  << "http://www.partner121.example.org/veldmoor/";
        QTest::newRow("121 forum") << 121 << LinkColumn::ForumLink << nav
                                   << "http://bbs.partner121.example.org/veldmoor/";
        QTest::newRow("160 forum") << 160 << LinkColumn::ForumLink << nothing << "";
        QTest::newRow("188 forum") << 188 << LinkColumn::ForumLink << nothing << "";
        QTest::newRow("188 site") << 188 << LinkColumn::SiteLink << shell << "";
        QTest::newRow("0 site") << 0 << LinkColumn::SiteLink << nothing << "";
        QTest::newRow("74 recharge") << 74 << LinkColumn::RechargeLink << nothing << "";
        QTest::newRow("204 forum") << 204 << LinkColumn::ForumLink << nothing << "";
        // The build's own messenger link goes to the desktop as the table has it.
        QTest::newRow("150 service, a messenger's scheme")
            << 150 << LinkColumn::ServiceLink << shell << "chatlink://message/?uin=800150000&site=veldmoor&menu=yes";
        QTest::newRow("150 forum") << 150 << LinkColumn::ForumLink << shell
                                   << "http://bbs.partner150.example.org/veldmoor/";
    }
    void quickLinks()
    {
        QFETCH(int, channel);
        QFETCH(LinkColumn, column);
        QFETCH(int, kind);
        QFETCH(QString, result);
        const QuickLinkAction action = quickLinkActionFor(channel, column);
        QCOMPARE(int(action.kind), kind);
        if (kind == QuickLinkAction::PageScript)
            QCOMPARE(action.script, result);
        else if (!result.isEmpty())
            QCOMPARE(QString::fromUtf8(action.address.data(), action.address.size()), result);
    }

    void scriptEscapesTheAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("literal");
        QTest::newRow("quote") << "http://a/?q=it's"
                               << "http://a/?q=it\\'s";
        QTest::newRow("breaking out") << "x');alert(1);('"
                                      << "x\\');alert(1);(\\'";
        QTest::newRow("backslash") << "http://a/\\b"
                                   << "http://a/\\\\b";
        QTest::newRow("line breaks") << "a\nb\rc\u2028d"
                                     << "a\\nb\\rc\\u2028d";
        QTest::newRow("non-ASCII") << "http://a/游戏"
                                   << "http://a/游戏";
    }
    void scriptEscapesTheAddress()
    {
        QFETCH(QString, address);
        QFETCH(QString, literal);
        const QByteArray bytes = address.toUtf8();
        QCOMPARE(windowOpenScript(std::string_view(bytes.constData(), size_t(bytes.size()))),
                 "window.open('" + literal + kFeatures);
    }

    void opaqueRegionFollowsAlpha_data()
    {
        QTest::addColumn<QImage::Format>("format");
        QTest::newRow("straight alpha") << QImage::Format_ARGB32;
        QTest::newRow("premultiplied, as pixmaps hold it") << QImage::Format_ARGB32_Premultiplied;
        QTest::newRow("bytes in RGBA order") << QImage::Format_RGBA8888;
    }
    void opaqueRegionFollowsAlpha()
    {
        QFETCH(QImage::Format, format);
        QImage picture(6, 4, QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        picture.setPixelColor(1, 1, QColor(10, 20, 30, 255));
        picture.setPixelColor(2, 1, QColor(10, 20, 30, 1));
        picture.setPixelColor(4, 2, QColor(0, 0, 255, 255));
        for (int x = 0; x < 6; ++x)
            picture.setPixelColor(x, 3, x == 2 ? Qt::transparent : Qt::black);
        const QRegion region = opaqueRegion(picture.convertToFormat(format));
        QCOMPARE(region, QRegion(1, 1, 2, 1) + QRegion(4, 2, 1, 1) + QRegion(0, 3, 2, 1) + QRegion(3, 3, 3, 1));

        const QRegion shape = opaqueRegion(QImage(QStringLiteral(":/launcher/background.png")));
        QCOMPARE(shape.boundingRect(), QRect(QPoint(4, 3), QPoint(1111, 684)));
    }
};

VELDMOOR_TEST_MAIN(TestLauncherLogic)
#include "tst_launcherlogic.moc"
