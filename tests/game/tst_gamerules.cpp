#include "game/framehittest.h"
#include "game/fullscreengate.h"
#include "game/gamecommands.h"
#include "game/gamewindowsize.h"
#include "game/screenshot.h"
#include "game/startrules.h"
#include "game/storedchoices.h"
#include "game/windowsizes.h"
#include "game/zoomsteps.h"
#include "platform/fpcontrol.h"
#include "tests/support/testmain.h"

#include <QImage>
#include <QTemporaryDir>
#include <cfenv>
#include <cmath>
#if defined(__i386__) || defined(__x86_64__)
#include <fpu_control.h>
#include <xmmintrin.h>
#endif

Q_DECLARE_METATYPE(FrameHit)
Q_DECLARE_METATYPE(KeyAction)
Q_DECLARE_METATYPE(HideShowStep)
Q_DECLARE_METATYPE(StartKind)
Q_DECLARE_METATYPE(PageInput)

// The game window's decisions, as plain functions.
class TestGameRules : public QObject
{
    Q_OBJECT
private slots:
    void windowSize_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("maximized");
        QTest::addColumn<QRect>("workArea");
        QTest::addColumn<bool>("expectMaximized");
        QTest::addColumn<bool>("resized");
        QTest::addColumn<QRect>("geometry");

        const QRect hd(0, 0, 1366, 728);
        QTest::newRow("normal, height raised to the minimum")
            << 0 << false << hd << false << true << QRect(137, 64, 1092, 600);
        QTest::newRow("1920x1040") << 0 << false << QRect(0, 0, 1920, 1040) << false << true
                                   << QRect(192, 104, 1536, 832);
        // 0.8f is slightly above 0.8: 1000 × 0.8f is 800.0000119..., truncated.
        QTest::newRow("1000x750 exactly the minimum")
            << 0 << false << QRect(0, 0, 1000, 750) << false << true << QRect(100, 75, 800, 600);
        QTest::newRow("smaller than 1000x750")
            << 0 << true << QRect(0, 0, 900, 700) << false << true << QRect(50, 50, 800, 600);
        // Screens smaller than the minimum: the minimum gives way to the work area.
        QTest::newRow("narrower than 800")
            << 0 << false << QRect(0, 0, 795, 600) << false << true << QRect(0, 0, 795, 600);
        QTest::newRow("1280x720 at 2x: 640x360")
            << 0 << false << QRect(0, 0, 640, 360) << false << true << QRect(0, 0, 640, 360);
        QTest::newRow("max") << 1 << false << hd << true << true << hd;
        QTest::newRow("max below the minimum")
            << 1 << false << QRect(0, 0, 700, 500) << true << true << QRect(0, 0, 700, 500);
        QTest::newRow("toggle from normal") << 2 << false << hd << true << true << hd;
        QTest::newRow("toggle from max") << 2 << true << hd << false << true << QRect(137, 64, 1092, 600);
        // A panel at the top or left: the window stays clear of it.
        const QRect topPanel(0, 30, 1366, 738);
        QTest::newRow("normal below a top panel")
            << 0 << false << topPanel << false << true << QRect(137, 30 + 69, 1092, 600);
        QTest::newRow("max below a top panel") << 1 << false << topPanel << true << true << topPanel;
        const QRect leftPanel(48, 0, 1232, 720);
        QTest::newRow("1280x720, max right of a left panel") << 1 << false << leftPanel << true << true << leftPanel;
        QTest::newRow("1280x720, normal right of a left panel")
            << 0 << false << leftPanel << false << true << QRect(48 + 123, 60, 985, 600);
        QTest::newRow("a second screen left of the first")
            << 2 << true << QRect(-1920, 0, 1920, 1050) << false << true << QRect(-1920 + 192, 105, 1536, 840);
        QTest::newRow("unknown mode keeps max") << 3 << true << hd << true << false << QRect();
        QTest::newRow("unknown mode keeps normal") << -1 << false << hd << false << false << QRect();
    }
    void windowSize()
    {
        QFETCH(int, mode);
        QFETCH(bool, maximized);
        QFETCH(QRect, workArea);
        const WindowSizing sizing = computeWindowSize(mode, maximized, workArea, kSizeRatio);
        QTEST(sizing.maximized, "expectMaximized");
        QTEST(sizing.resized, "resized");
        if (sizing.resized)
            QTEST(sizing.geometry, "geometry");
    }

    // The window's size state: each mode starts from the last one's outcome,
    // and a new work area starts it afresh, not maximised.
    void windowSizeState_data()
    {
        QTest::addColumn<QList<int>>("modes");
        QTest::addColumn<bool>("maximized");
        QTest::addColumn<QRect>("geometry"); // the last one taken
        const QRect work(10, 20, 1366, 728);
        const QRect normal(10 + 137, 20 + 64, 1092, 600);
        QTest::newRow("new work area") << QList<int>{} << false << QRect();
        QTest::newRow("max") << QList<int>{SizeMax} << true << work;
        QTest::newRow("max, toggle") << QList<int>{SizeMax, SizeToggle} << false << normal;
        QTest::newRow("toggle, toggle") << QList<int>{SizeToggle, SizeToggle} << false << normal;
        QTest::newRow("max, unknown mode") << QList<int>{SizeMax, 3} << true << work;
        QTest::newRow("max, normal, max") << QList<int>{SizeMax, SizeNormal, SizeMax} << true << work;
    }
    void windowSizeState()
    {
        QFETCH(QList<int>, modes);
        const QRect work(10, 20, 1366, 728);
        GameWindowSize size;
        size.reset(QRect(0, 0, 800, 600));
        size.apply(SizeMax);
        size.reset(work);
        QVERIFY(!size.Maximized());
        QCOMPARE(QRect(size.WorkAreaOrigin(), QSize(size.WorkAreaWidth(), size.WorkAreaHeight())), work);
        QCOMPARE(size.SizeRatio(), kSizeRatio);
        QRect geometry;
        for (const int mode : modes) {
            const WindowSizing sizing = size.apply(mode);
            if (sizing.resized)
                geometry = sizing.geometry;
        }
        QTEST(size.Maximized(), "maximized");
        QTEST(geometry, "geometry");
    }

    void scaledLengthTruncates_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("scaled");
        QTest::newRow("1366") << 1366 << 1092;
        QTest::newRow("728") << 728 << 582;
        QTest::newRow("1000") << 1000 << 800;
        QTest::newRow("4") << 4 << 3;
        QTest::newRow("negative toward zero") << -4 << -3;
    }
    void scaledLengthTruncates()
    {
        QFETCH(int, length);
        QTEST(scaledLength(length, 0.8f), "scaled");
    }

    void hitTest_data()
    {
        QTest::addColumn<QRect>("window");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<bool>("maximized");
        QTest::addColumn<FrameHit>("hit");

        const QRect w(100, 50, 800, 600); // right edge zone from 898, bottom from 648
        QTest::newRow("bottom-right") << w << QPoint(899, 649) << false << FrameHit::BottomRight;
        QTest::newRow("bottom-left") << w << QPoint(101, 648) << false << FrameHit::BottomLeft;
        QTest::newRow("top-left") << w << QPoint(100, 50) << false << FrameHit::TopLeft;
        QTest::newRow("top-right") << w << QPoint(898, 52) << false << FrameHit::TopRight;
        QTest::newRow("right") << w << QPoint(898, 300) << false << FrameHit::Right;
        QTest::newRow("bottom") << w << QPoint(500, 648) << false << FrameHit::Bottom;
        QTest::newRow("left") << w << QPoint(102, 300) << false << FrameHit::Left;
        QTest::newRow("top") << w << QPoint(500, 52) << false << FrameHit::Top;
        QTest::newRow("outermost top row is caption") << w << QPoint(500, 50) << false << FrameHit::Caption;
        QTest::newRow("outermost top row while maximized") << w << QPoint(500, 50) << true << FrameHit::None;
        QTest::newRow("top edge while maximized") << w << QPoint(500, 51) << true << FrameHit::Top;
        QTest::newRow("corner while maximized") << w << QPoint(899, 649) << true << FrameHit::BottomRight;
        QTest::newRow("title band") << w << QPoint(500, 80) << false << FrameHit::Caption;
        QTest::newRow("below the title band") << w << QPoint(500, 81) << false << FrameHit::None;
        QTest::newRow("left of the window") << w << QPoint(99, 300) << false << FrameHit::None;

        const QRect neg(-1700, -900, 1000, 700); // a monitor left of and above the primary one
        QTest::newRow("negative bottom-right") << neg << QPoint(-701, -201) << false << FrameHit::BottomRight;
        QTest::newRow("negative top-left") << neg << QPoint(-1699, -899) << false << FrameHit::TopLeft;
        QTest::newRow("negative left") << neg << QPoint(-1698, -500) << false << FrameHit::Left;
        QTest::newRow("negative right") << neg << QPoint(-702, -500) << false << FrameHit::Right;
        QTest::newRow("negative top") << neg << QPoint(-1200, -898) << false << FrameHit::Top;
        QTest::newRow("negative bottom") << neg << QPoint(-1200, -202) << false << FrameHit::Bottom;
        QTest::newRow("negative caption") << neg << QPoint(-1200, -880) << false << FrameHit::Caption;
        QTest::newRow("negative inside") << neg << QPoint(-1200, -500) << false << FrameHit::None;
    }
    void hitTest()
    {
        QFETCH(QRect, window);
        QFETCH(QPoint, point);
        QFETCH(bool, maximized);
        QTEST(hitTestFrame(point.x(), point.y(), window, maximized), "hit");
    }

    void addressOptions_data()
    {
        QTest::addColumn<bool>("maximisedWithoutTitle");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("maximize");
        QTest::addColumn<bool>("hideTitle");
        QTest::newRow("none") << false << "http://g.example/play?a=1" << false << false;
        QTest::newRow("both") << false << "http://g.example/?windowsize=max&titlemode=hide" << true << true;
        QTest::newRow("capital W") << false << "http://g.example/?Windowsize=max" << false << false;
        QTest::newRow("MAX") << false << "http://g.example/?windowsize=MAX&titlemode=HIDE" << false << false;
        QTest::newRow("inside a longer word")
            << false << "http://g.example/xwindowsize=maxed/xtitlemode=hideous" << true << true;
        QTest::newRow("at the very start") << false << "windowsize=max" << true << false;
        QTest::newRow("partner's rule without options") << true << "http://g.example/" << true << true;
    }
    void addressOptions()
    {
        QFETCH(bool, maximisedWithoutTitle);
        QFETCH(QString, address);
        const StartOptions options = ::addressOptions({.startsMaximisedWithoutTitle = maximisedWithoutTitle}, address);
        QTEST(options.maximize, "maximize");
        QTEST(options.hideTitle, "hideTitle");
    }

    void clearCacheItem_data()
    {
        QTest::addColumn<StartKind>("kind");
        QTest::addColumn<bool>("keepsOnRequestStart");
        QTest::addColumn<bool>("keepsOnAddressStart");
        QTest::addColumn<bool>("hidden");
        // The defaults keep it after a start by request only.
        QTest::newRow("request, defaults") << StartKind::WithRequest << true << false << false;
        QTest::newRow("url, defaults") << StartKind::AtUrl << true << false << true;
        QTest::newRow("request, kept on both") << StartKind::WithRequest << true << true << false;
        QTest::newRow("url, kept on both") << StartKind::AtUrl << true << true << false;
        QTest::newRow("request, kept on neither") << StartKind::WithRequest << false << false << true;
        QTest::newRow("url, kept on neither") << StartKind::AtUrl << false << false << true;
    }
    void clearCacheItem()
    {
        QFETCH(StartKind, kind);
        QFETCH(bool, keepsOnRequestStart);
        QFETCH(bool, keepsOnAddressStart);
        const PartnerRules rules{.keepsClearCacheOnRequestStart = keepsOnRequestStart,
                                 .keepsClearCacheOnAddressStart = keepsOnAddressStart};
        QTEST(hidesClearCacheItem(kind, rules), "hidden");
    }

    void traditionalCaptions()
    {
        QCOMPARE(::traditionalCaptions("GBK"),
                 QStringList({QStringLiteral("刷新"), QStringLiteral("隱藏/顯示"), QStringLiteral("清理快取"),
                              QStringLiteral("退出"), QStringLiteral("打開"), QStringLiteral("靜音"),
                              QStringLiteral("放大"), QStringLiteral("縮小"), QStringLiteral("實際大小 (100%)"),
                              QStringLiteral("截圖"), QStringLiteral("縮放")}));
        // The same bytes read as UTF-8 are not valid text there.
        QVERIFY(::traditionalCaptions("UTF-8").join(QString()).contains(QLatin1Char('?')));
    }

    void keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("started");
        QTest::addColumn<KeyAction>("action");
        QTest::newRow("Ctrl+N") << int(Qt::Key_N) << int(Qt::ControlModifier) << true << KeyAction::Drop;
        QTest::newRow("Ctrl+Shift+N") << int(Qt::Key_N) << int(Qt::ControlModifier | Qt::ShiftModifier) << false
                                      << KeyAction::Drop;
        QTest::newRow("N") << int(Qt::Key_N) << 0 << true << KeyAction::Pass;
        QTest::newRow("F5") << int(Qt::Key_F5) << 0 << false << KeyAction::Refresh;
        QTest::newRow("F9 started") << int(Qt::Key_F9) << 0 << true << KeyAction::HideOrShow;
        QTest::newRow("F9 not started") << int(Qt::Key_F9) << 0 << false << KeyAction::Pass;
        QTest::newRow("Alt+F5") << int(Qt::Key_F5) << int(Qt::AltModifier) << true << KeyAction::Pass;
        QTest::newRow("Alt+F9 started") << int(Qt::Key_F9) << int(Qt::AltModifier) << true << KeyAction::Pass;
        QTest::newRow("Ctrl+Alt+N") << int(Qt::Key_N) << int(Qt::ControlModifier | Qt::AltModifier) << true
                                    << KeyAction::Drop;
        QTest::newRow("Enter") << int(Qt::Key_Return) << 0 << true << KeyAction::Pass;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << 0 << true << KeyAction::Pass;
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << 0 << true << KeyAction::Pass;
        QTest::newRow("Ctrl+=") << int(Qt::Key_Equal) << int(Qt::ControlModifier) << true << KeyAction::ZoomIn;
        QTest::newRow("Ctrl++ (with Shift)")
            << int(Qt::Key_Plus) << int(Qt::ControlModifier | Qt::ShiftModifier) << true << KeyAction::ZoomIn;
        QTest::newRow("Ctrl++ on the keypad")
            << int(Qt::Key_Plus) << int(Qt::ControlModifier | Qt::KeypadModifier) << true << KeyAction::ZoomIn;
        QTest::newRow("Ctrl+-") << int(Qt::Key_Minus) << int(Qt::ControlModifier) << false << KeyAction::ZoomOut;
        QTest::newRow("Ctrl+0") << int(Qt::Key_0) << int(Qt::ControlModifier) << true << KeyAction::ZoomReset;
        QTest::newRow("=") << int(Qt::Key_Equal) << 0 << true << KeyAction::Pass;
        QTest::newRow("0") << int(Qt::Key_0) << 0 << true << KeyAction::Pass;
        QTest::newRow("Ctrl+Alt+0") << int(Qt::Key_0) << int(Qt::ControlModifier | Qt::AltModifier) << true
                                    << KeyAction::Pass;
        QTest::newRow("Ctrl+Shift+S") << int(Qt::Key_S) << int(Qt::ControlModifier | Qt::ShiftModifier) << true
                                      << KeyAction::Screenshot;
        QTest::newRow("Ctrl+S") << int(Qt::Key_S) << int(Qt::ControlModifier) << true << KeyAction::Pass;
        QTest::newRow("Shift+S") << int(Qt::Key_S) << int(Qt::ShiftModifier) << true << KeyAction::Pass;
        QTest::newRow("Print") << int(Qt::Key_Print) << 0 << true << KeyAction::Pass;
    }
    void keys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, started);
        QTEST(gameKeyAction(key, Qt::KeyboardModifiers(modifiers), started), "action");
    }

    void zoomSteps_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("in");
        QTest::addColumn<int>("out");
        QTest::newRow("actual size") << 100 << 110 << 90;
        QTest::newRow("a third") << 33 << 50 << 25;
        QTest::newRow("smallest") << 25 << 33 << 25;
        QTest::newRow("largest") << 300 << 300 << 250;
        QTest::newRow("between steps") << 105 << 110 << 100;
        QTest::newRow("below the smallest") << 10 << 25 << 25;
        QTest::newRow("above the largest") << 500 << 300 << 300;
    }
    void zoomSteps()
    {
        QFETCH(int, from);
        QTEST(zoomedIn(from), "in");
        QTEST(zoomedOut(from), "out");
    }

    // Each notch is a step, however the device splits it; a turn back starts afresh.
    void wheelZoom_data()
    {
        QTest::addColumn<QList<int>>("deltas");
        QTest::addColumn<QList<int>>("steps");
        QTest::newRow("a mouse's notches") << QList<int>{120, 120, -120} << QList<int>{1, 1, -1};
        QTest::newRow("a touchpad's turns") << QList<int>{40, 40, 40, 40} << QList<int>{0, 0, 1, 0};
        QTest::newRow("back before a notch") << QList<int>{100, -60, -60} << QList<int>{0, 0, -1};
        QTest::newRow("sideways") << QList<int>{0} << QList<int>{0};
    }
    void wheelZoom()
    {
        QFETCH(QList<int>, deltas);
        QList<int> steps;
        WheelZoom zoom;
        for (int delta : deltas)
            steps << zoom.turn(delta);
        QTEST(steps, "steps");
    }

    // The kept choices as the file holds them, and what a damaged file gives.
    void storedChoices_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("muted");
        QTest::addColumn<QStringList>("zoomed"); // "site percent", as kept
        QTest::newRow("nothing") << QStringList{} << false << QStringList{};
        QTest::newRow("muted, two sites") << QStringList{"muted", "zoom partner.example 125", "zoom 127.0.0.1 67"}
                                          << true << QStringList{"partner.example 125", "127.0.0.1 67"};
        QTest::newRow("a site twice: the later")
            << QStringList{"zoom a.example 80", "zoom a.example 150"} << false << QStringList{"a.example 150"};
        QTest::newRow("no step, no number, no choice")
            << QStringList{"zoom a.example 120", "zoom b.example big", "zoom c.example", "loud", "muted now"} << false
            << QStringList{};
        QTest::newRow("actual size is not kept") << QStringList{"zoom a.example 100"} << false << QStringList{};
    }
    void storedChoices()
    {
        QFETCH(QStringList, lines);
        const StoredChoices choices = parseChoices(lines);
        QTEST(choices.muted, "muted");
        QStringList zoomed;
        for (const auto &[site, percent] : choices.zoomBySite)
            zoomed << QStringLiteral("%1 %2").arg(site).arg(percent);
        QTEST(zoomed, "zoomed");
        QCOMPARE(parseChoices(choiceLines(choices)), choices);
    }

    void zoomBySite()
    {
        StoredChoices choices;
        QCOMPARE(zoomAt(choices, QStringLiteral("a.example")), 100);
        choices = withZoom(choices, QStringLiteral("a.example"), 125);
        choices = withZoom(choices, QStringLiteral("b.example"), 50);
        QCOMPARE(zoomAt(choices, QStringLiteral("a.example")), 125);
        QCOMPARE(zoomAt(choices, QStringLiteral("b.example")), 50);
        QCOMPARE(zoomAt(choices, QStringLiteral("c.example")), 100);
        // Changed again, a site is the latest; back at actual size it is forgotten.
        choices = withZoom(choices, QStringLiteral("a.example"), 150);
        QCOMPARE(choices.zoomBySite.last(), std::pair(QStringLiteral("a.example"), 150));
        choices = withZoom(choices, QStringLiteral("b.example"), 100);
        QCOMPARE(choices.zoomBySite.size(), 1);
        // The oldest goes beyond the limit.
        for (int i = 0; i < kMostZoomedSites; ++i)
            choices = withZoom(choices, QStringLiteral("s%1.example").arg(i), 80);
        QCOMPARE(choices.zoomBySite.size(), kMostZoomedSites);
        QCOMPARE(zoomAt(choices, QStringLiteral("a.example")), 100);
        QCOMPARE(zoomAt(choices, QStringLiteral("s0.example")), 80);
    }

    void screenshotNames_data()
    {
        QTest::addColumn<int>("copy");
        QTest::addColumn<QString>("name");
        QTest::newRow("first") << 1 << "Veldmoor 2027-01-04 08-15-30.png";
        QTest::newRow("second in that second") << 2 << "Veldmoor 2027-01-04 08-15-30 (2).png";
        QTest::newRow("tenth") << 10 << "Veldmoor 2027-01-04 08-15-30 (10).png";
    }
    void screenshotNames()
    {
        QFETCH(int, copy);
        QTEST(screenshotFileName(QDateTime(QDate(2027, 1, 4), QTime(8, 15, 30)), copy), "name");
    }

    // Two pictures in one second keep both; a folder that cannot be made says so.
    void screenshotSaves()
    {
        QTemporaryDir home;
        const QDateTime at(QDate(2027, 1, 4), QTime(8, 15, 30));
        QImage red(40, 30, QImage::Format_RGB32);
        red.fill(Qt::red);
        const QString folder = home.filePath(QStringLiteral("Pictures/Veldmoor"));
        const SavedScreenshot first = saveScreenshot(red, folder, at);
        const SavedScreenshot second = saveScreenshot(red, folder, at);
        QCOMPARE(first.path, QDir(folder).filePath(QStringLiteral("Veldmoor 2027-01-04 08-15-30.png")));
        QCOMPARE(second.path, QDir(folder).filePath(QStringLiteral("Veldmoor 2027-01-04 08-15-30 (2).png")));
        QVERIFY(first.problem.isEmpty() && second.problem.isEmpty());
        QCOMPARE(QImage(second.path).convertToFormat(QImage::Format_RGB32), red);

        QFile blocker(home.filePath(QStringLiteral("file")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        const SavedScreenshot refused = saveScreenshot(red, blocker.fileName() + QStringLiteral("/Veldmoor"), at);
        QVERIFY(refused.path.isEmpty());
        QVERIFY(refused.problem.contains(QStringLiteral("无法创建文件夹")));
    }

    void hideShow_data()
    {
        QTest::addColumn<bool>("tray");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("minimized");
        QTest::addColumn<HideShowStep>("step");
        QTest::newRow("tray, shown") << true << true << false << HideShowStep::HideToTray;
        QTest::newRow("tray, hidden") << true << false << false << HideShowStep::RestoreFromTray;
        QTest::newRow("tray, minimized") << true << true << true << HideShowStep::HideToTray;
        QTest::newRow("no tray, shown") << false << true << false << HideShowStep::Minimize;
        QTest::newRow("no tray, minimized") << false << true << true << HideShowStep::RestoreMinimized;
        QTest::newRow("no tray, hidden") << false << false << false << HideShowStep::RestoreFromTray;
    }
    void hideShow()
    {
        QFETCH(bool, tray);
        QFETCH(bool, visible);
        QFETCH(bool, minimized);
        QTEST(hideShowStepFor(tray, visible, minimized), "step");
    }

    void refreshesAddress()
    {
        QVERIFY(::refreshesAddress(QStringLiteral("http://g.example/play")));
        QVERIFY(!::refreshesAddress(QStringLiteral("about:blank")));
        QVERIFY(::refreshesAddress(QStringLiteral("ABOUT:BLANK")));
    }

    void addressToRefresh_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("requested");
        QTest::addColumn<QString>("refreshed");
        QTest::newRow("page shown") << "http://g.example/play"
                                    << "http://g.example/play?x"
                                    << "http://g.example/play";
        QTest::newRow("first page never arrived") << ""
                                                  << "http://g.example/play"
                                                  << "http://g.example/play";
        QTest::newRow("nothing asked for") << ""
                                           << ""
                                           << "";
    }
    void addressToRefresh()
    {
        QFETCH(QString, location);
        QFETCH(QString, requested);
        QFETCH(QString, refreshed);
        QCOMPARE(::addressToRefresh(location, requested), refreshed);
    }

    void titleBarThrottle_data()
    {
        QTest::addColumn<quint32>("now");
        QTest::addColumn<quint32>("last");
        QTest::addColumn<bool>("due");
        QTest::newRow("first paint") << 123456u << 0u << true;
        QTest::newRow("99 ms later") << 1099u << 1000u << false;
        QTest::newRow("100 ms later") << 1100u << 1000u << true;
        QTest::newRow("across the wrap") << 30u << 0xFFFFFFC0u << false;
        QTest::newRow("across the wrap, due") << 40u << 0xFFFFFFC0u << true;
    }
    void titleBarThrottle()
    {
        QFETCH(quint32, now);
        QFETCH(quint32, last);
        QTEST(titleBarRefreshDue(now, last), "due");
    }

    // Only the player's click a moment before takes the page into full
    // screen; leaving is always granted.
    void fullScreenGrant_data()
    {
        QTest::addColumn<bool>("toggleOn");
        QTest::addColumn<bool>("inFullScreen");
        QTest::addColumn<PageInput>("lastInput");
        QTest::addColumn<qint64>("sinceInputMs");
        QTest::addColumn<bool>("granted");
        QTest::newRow("click") << true << false << PageInput::Click << qint64(30) << true;
        QTest::newRow("click at once") << true << false << PageInput::Click << qint64(0) << true;
        QTest::newRow("click 5 s before") << true << false << PageInput::Click << kClickGrantMs << true;
        QTest::newRow("click too long before") << true << false << PageInput::Click << kClickGrantMs + 1 << false;
        QTest::newRow("key") << true << false << PageInput::Key << qint64(30) << false;
        QTest::newRow("key long before") << true << false << PageInput::Key << qint64(60000) << false;
        QTest::newRow("no input yet") << true << false << PageInput::None << qint64(-1) << false;
        QTest::newRow("again while in full screen, after a key")
            << true << true << PageInput::Key << qint64(30) << true;
        QTest::newRow("leaving after a key") << false << true << PageInput::Key << qint64(30) << true;
        QTest::newRow("leaving without input") << false << true << PageInput::None << qint64(-1) << true;
        QTest::newRow("leaving when not in full screen") << false << false << PageInput::Click << qint64(90000) << true;
    }
    void fullScreenGrant()
    {
        QFETCH(bool, toggleOn);
        QFETCH(bool, inFullScreen);
        QFETCH(PageInput, lastInput);
        QFETCH(qint64, sinceInputMs);
        QTEST(grantsFullScreen(toggleOn, inFullScreen, lastInput, sinceInputMs), "granted");
    }

    void pageInput_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("input"); // -1: no input of the player
        const auto row
            = [](const char *name, QEvent::Type type, int input) { QTest::newRow(name) << int(type) << input; };
        row("key press", QEvent::KeyPress, int(PageInput::Key));
        row("key release", QEvent::KeyRelease, int(PageInput::Key));
        row("mouse press", QEvent::MouseButtonPress, int(PageInput::Click));
        row("mouse release", QEvent::MouseButtonRelease, int(PageInput::Click));
        row("double-click", QEvent::MouseButtonDblClick, int(PageInput::Click));
        row("tap", QEvent::TouchEnd, int(PageInput::Click));
        row("mouse move", QEvent::MouseMove, -1);
        row("wheel", QEvent::Wheel, -1);
        row("shortcut override", QEvent::ShortcutOverride, -1);
        row("paint", QEvent::Paint, -1);
        row("focus in", QEvent::FocusIn, -1);
    }
    void pageInput()
    {
        QFETCH(int, type);
        const std::optional<PageInput> input = pageInputOf(QEvent::Type(type));
        QTEST(input ? int(*input) : -1, "input");
    }

    // With every exception masked, a division by zero yields infinity even
    // where the thread had asked for traps before.
    void floatingPointMasked()
    {
#if defined(__i386__) || defined(__x86_64__)
        feenableexcept(FE_DIVBYZERO | FE_INVALID);
        maskFloatingPointExceptions();
        fpu_control_t word;
        _FPU_GETCW(word);
        // Bit 6 is reserved and reads as set.
        QCOMPARE(word & ~0x40, 0x133F);
        QCOMPARE(_mm_getcsr() & _MM_MASK_MASK, unsigned(_MM_MASK_MASK));
        volatile double zero = 0.0;
        QVERIFY(std::isinf(1.0 / zero));
        QVERIFY(std::isnan(zero / zero));
#else
        QSKIP("only x86 has the control words");
#endif
    }
};

VELDMOOR_TEST_MAIN(TestGameRules)
#include "tst_gamerules.moc"
