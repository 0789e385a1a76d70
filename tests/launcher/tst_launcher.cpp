#include "channels/channeltable.h"
#include "controls/MyImage.h"
#include "launcherfixture.h"
#include "tests/support/fixtureserver.h"
#include "tests/support/testmain.h"

#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <httplib.h>
#include <thread>

namespace {

// Counts the events of one kind that reach a widget past the application's filter.
struct Arrivals : QObject {
    QEvent::Type type;
    int count = 0;
    Arrivals(QWidget *widget, QEvent::Type type) : type(type) { widget->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == type)
            ++count;
        return false;
    }
};

// Real X input; the program keeps handling events while it is delivered.
void xdotool(const QStringList &arguments)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    QVERIFY(QTest::qWaitFor([&] { return tool.state() == QProcess::NotRunning; }, 20000));
}

const char *kRecorderPage = R"(<!doctype html><html><body style="height:100vh;margin:0"><div id=log></div><script>
function rec(s) { document.getElementById('log').textContent += s + ';'; }
addEventListener('keydown', e => rec('keydown:' + e.key + (e.ctrlKey ? '+ctrl' : '')), true);
addEventListener('mousedown', e => rec('mousedown:' + e.button), true);
addEventListener('mouseup', e => rec('mouseup:' + e.button), true);
addEventListener('dblclick', e => rec('dblclick:' + e.button), true);
addEventListener('contextmenu', e => rec('contextmenu'), true);
</script></body></html>)";

} // namespace

class TestLauncher : public QObject
{
    Q_OBJECT
private slots:
    void init() { server = std::make_unique<FixtureServer>(); }
    void cleanup() { server.reset(); }

    void windowSettings()
    {
        TForm1 launcher(TestProfile(), 0);
        QCOMPARE(launcher.geometry(), QRect(360, 125, 1134, 691));
        QCOMPARE(launcher.windowTitle(), QString("Veldmoor"));
        QVERIFY(launcher.windowFlags().testFlag(Qt::FramelessWindowHint));
        // The shape is the background's opaque part; the strip right of it is see-through.
        QVERIFY(launcher.mask().contains(QPoint(600, 300)));
        QVERIFY(launcher.mask().contains(QPoint(1111, 300)));
        QVERIFY(!launcher.mask().contains(QPoint(2, 300)));
        QVERIFY(!launcher.mask().contains(QPoint(600, 686)));
        QVERIFY(!launcher.mask().contains(QPoint(1120, 300)));
        QCOMPARE(launcher.WebBrowser1->parentWidget(), launcher.Panel1);
        QCOMPARE(launcher.WebBrowser1->geometry(), QRect(-2, -2, 681, 366));
        QCOMPARE(launcher.Panel3->geometry(), QRect(888, 120, 130, 60));
        QCOMPARE(launcher.GraphicControl12->parentWidget(), launcher.Btn_YXGW_Panel);
        QCOMPARE(launcher.GraphicControl12->SkinNormal().size(), QSize(130, 60));
        QCOMPARE(launcher.GraphicControl11->SkinDown().size(), QSize(36, 36));
        QCOMPARE(launcher.Button1->text(), QString("刷新（GO）"));
        QCOMPARE(launcher.Edit1->nextInFocusChain(), launcher.Button1);
        // The version label lies under the background picture.
        QVERIFY(launcher.children().indexOf(launcher.Label1) < launcher.children().indexOf(launcher.Image1));
    }

    void startStep_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<bool>("login");
        QTest::addColumn<QString>("caption");
        QTest::newRow("test mode") << 0 << false << "Veldmoor";
        QTest::newRow("this build's channel") << 3 << true << "Veldmoor";
        QTest::newRow("no login page") << 135 << false << "Veldmoor";
        QTest::newRow("Caldrith") << 974 << true << "Caldrith";
        QTest::newRow("no row") << 74 << false << "Veldmoor";
        QTest::newRow("negative") << -3 << false << "Veldmoor";
    }
    void startStep()
    {
        QFETCH(int, channel);
        QFETCH(bool, login);
        QFETCH(QString, caption);
        TForm1 launcher(TestProfile(), channel);
        QCOMPARE(ChannelId, channel);
        QVERIFY(LoadingNoticePending);
        QVERIFY(!launcher.handOver().GameStarted());
        // The login page is requested once the blank page is up.
        const QString expected
            = login ? QString::fromUtf8(FindChannelEntry(channel)->LoginUrl->data()) : QString("about:blank");
        QTRY_COMPARE_WITH_TIMEOUT(launcher.WebBrowser1->page()->requestedUrl().toString(), expected, 15000);
        QCOMPARE(launcher.windowTitle(), caption);
        QCOMPARE(launcher.Edit1->isVisibleTo(&launcher), channel == 0);
        QCOMPARE(launcher.Button1->isVisibleTo(&launcher), channel == 0);
        QVERIFY(!launcher.isVisible());
        if (!login) {
            // The blank page keeps its loading notice.
            QTRY_COMPARE_WITH_TIMEOUT(pageText(launcher.WebBrowser1, "document.body.innerText"), QString("loading……"),
                                      15000);
        }
    }

    // Test mode asks for the blank page twice; the notice is written once.
    void loadingNoticeOnce()
    {
        TForm1 launcher(TestProfile(), 0);
        launcher.show();
        QTRY_VERIFY_WITH_TIMEOUT(!LoadingNoticePending, 15000);
        QTRY_COMPARE_WITH_TIMEOUT(pageText(launcher.WebBrowser1, "document.body.innerHTML"),
                                  QString("<p align=\"center\"><font color=\"#cccccc\">loading……</font></p>"), 15000);
        QCOMPARE(pageText(launcher.WebBrowser1, "getComputedStyle(document.body).backgroundColor"),
                 QString("rgb(14, 9, 5)"));
    }

    void testModeNavigatesToTheTextAsTyped()
    {
        server->page("/typed", "<title>typed</title>typed");
        TForm1 launcher(TestProfile(), 0);
        launcher.show();
        QVERIFY(QTest::qWaitForWindowExposed(&launcher));
        QList<QString> before;
        connect(launcher.WebBrowser1, &WebBrowser::BeforeNavigate2, this,
                [&](NavigationRequest &r) { before << r.Url; });
        launcher.Edit1->clear();
        const QString typed = q(server->url("/typed")) + "?a=b c";
        QTest::keyClicks(launcher.Edit1, typed);
        QTest::mouseClick(launcher.Button1, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(server->requestsTo("/typed").size(), size_t(1), 15000);
        QCOMPARE(before, QList<QString>{typed});
        QCOMPARE(q(server->requestsTo("/typed")[0].target), QString("/typed?a=b%20c"));
    }

    void messageFilter()
    {
        server->page("/recorder", kRecorderPage);
        TForm1 launcher(TestProfile(), 0);
        launcher.show();
        QVERIFY(QTest::qWaitForWindowExposed(&launcher));
        launcher.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&launcher));
        WebBrowser *browser = launcher.WebBrowser1;
        browser->Navigate(q(server->url("/recorder")));
        QTRY_VERIFY_WITH_TIMEOUT(browser->ReadyState() == 4 && browser->LocationURL() == q(server->url("/recorder"))
                                     && browser->view()->focusProxy(),
                                 15000);
        // Page point (100, 100) on the screen: window, panel and browser offsets.
        const QPoint at = QPoint(360 + 370 - 2 + 100, 125 + 195 - 2 + 100);
        const QString x = QString::number(at.x()), y = QString::number(at.y());
        xdotool({"mousemove", x,        y,     "sleep", "0.2",       "click", "1",       "sleep", "0.3",
                 "key",       "ctrl+n", "key", "n",     "mousedown", "3",     "sleep",   "0.1",   "mouseup",
                 "3",         "sleep",  "0.1", "click", "--repeat",  "2",     "--delay", "50",    "3",
                 "sleep",     "0.1",    "key", "Menu",  "sleep",     "0.1",   "click",   "1"});
        QString log;
        QVERIFY(QTest::qWaitFor(
            [&] {
                log = pageText(browser, "document.getElementById('log').textContent");
                return log.endsWith("mousedown:0;mouseup:0;") && log.contains("keydown:n;");
            },
            10000));
        QTest::qWait(300);
        log = pageText(browser, "document.getElementById('log').textContent");
        QVERIFY2(log.contains("keydown:n;"), qPrintable(log));
        QVERIFY2(!log.contains("keydown:n+ctrl") && !log.contains("keydown:N+ctrl"), qPrintable(log));
        QVERIFY2(!log.contains("mousedown:2") && !log.contains("dblclick:2"), qPrintable(log));
        QVERIFY2(!log.contains("contextmenu") && !log.contains("ContextMenu"), qPrintable(log));
        QVERIFY2(log.count("mouseup:2;") == 3, qPrintable(log));

        // Ctrl+N is dropped for the program's other widgets too; right presses
        // on the launcher's own surface pass.
        launcher.Edit1->setFocus();
        Arrivals keys(launcher.Edit1, QEvent::KeyPress);
        QTest::keyClick(launcher.Edit1, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(keys.count, 1); // the Ctrl key alone
        Arrivals presses(launcher.Image1, QEvent::MouseButtonPress);
        QTest::mousePress(launcher.Image1, Qt::RightButton, {}, QPoint(100, 400));
        QTest::mouseRelease(launcher.Image1, Qt::RightButton, {}, QPoint(100, 400));
        QCOMPARE(presses.count, 1);
    }

    // With the window manager running, a drag on the background moves the launcher.
    void dragOnTheSurfaceMovesTheLauncher()
    {
        TForm1 launcher(TestProfile(), 0);
        launcher.show();
        QVERIFY(QTest::qWaitForWindowExposed(&launcher));
        QTRY_COMPARE(launcher.pos(), QPoint(360, 125));
        QTest::qWait(300);
        xdotool({"mousemove", "460", "525",       "sleep", "0.2", "mousedown", "1",
                 "sleep",     "0.3", "mousemove", "500",   "550", "sleep",     "0.2",
                 "mousemove", "560", "585",       "sleep", "0.3", "mouseup",   "1"});
        QTRY_COMPARE_WITH_TIMEOUT(launcher.pos(), QPoint(460, 185), 5000);
    }

    // The program as a player starts it: the close button ends it with exit code 0.
    void programClosesWithExitCode0()
    {
        QTemporaryDir home;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", home.path());
        for (const char *dir : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"})
            environment.remove(dir);
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(VELDMOOR_PROGRAM, {});
        QVERIFY(program.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                QProcess search;
                search.start("xdotool", {"search", "--onlyvisible", "--pid", QString::number(program.processId())});
                search.waitForFinished();
                return !search.readAllStandardOutput().trimmed().isEmpty();
            }(),
            20000);
        // The close button, at (1050, 60) of the launcher placed at (360, 125);
        // clicked again until the program has had time to show it.
        QVERIFY(QTest::qWaitFor(
            [&] {
                xdotool({"mousemove", "1428", "203", "sleep", "0.2", "click", "1", "sleep", "1"});
                return program.state() == QProcess::NotRunning;
            },
            30000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }

    // Runs last: ending the program ends this process's event loops.
    void closeButtonEndsTheProgramWhileLoading()
    {
        server->handle("/slow", [](const httplib::Request &, httplib::Response &res) {
            std::this_thread::sleep_for(std::chrono::seconds(5));
            res.set_content("slow", "text/html");
        });
        TForm1 launcher(TestProfile(), 0);
        launcher.show();
        QVERIFY(QTest::qWaitForWindowExposed(&launcher));
        launcher.WebBrowser1->Navigate(q(server->url("/slow")));
        QTRY_VERIFY_WITH_TIMEOUT(launcher.WebBrowser1->Busy(), 5000);
        QTest::qWait(300);
        QTimer::singleShot(0, &launcher, [&] { QTest::mouseClick(launcher.GraphicControl11, Qt::LeftButton); });
        QEventLoop loop;
        QCOMPARE(loop.exec(), 0);
        QVERIFY(!launcher.isVisible());
        QTRY_VERIFY(!launcher.WebBrowser1->Busy());
    }

private:
    std::unique_ptr<FixtureServer> server;
};

VELDMOOR_TEST_MAIN(TestLauncher)
#include "tst_launcher.moc"
