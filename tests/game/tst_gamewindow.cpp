#include "browser/webbrowser.h"
#include "cache/profilecacheservice.h"
#include "controls/MyImage.h"
#include "game/GameForm.h"
#include "game/gamechrome.h"
#include "game/gamenotice.h"
#include "game/startrules.h"
#include "tests/game/loadedgame.h"
#include "tests/support/fixtureserver.h"
#include "tests/support/scriptresult.h"
#include "tests/support/testmain.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QWebEngineFullScreenRequest>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWindow>
#include <httplib.h>

namespace {

// The page records the keys and clicks it gets and what became of its asks for
// full screen, in the document where the program's own scripts can read them.
// At #fs it asks on a click and on a key, at #key on a key only.
const char *kGamePage = R"(<!DOCTYPE html><html><head><title>Dragon Keep</title></head>
<body style="border: 7px solid red; margin: 0">
<div id="box" style="width: 3000px; height: 3000px">game</div>
<script>
  const root = document.documentElement;
  root.dataset.keys = '';
  root.dataset.clicks = 0;
  root.dataset.asks = '';
  const ask = () => root.requestFullscreen().then(() => { root.dataset.asks += 'granted,'; },
                                                  () => { root.dataset.asks += 'refused,'; });
  document.addEventListener('keydown', e => {
    root.dataset.keys += e.key + ',';
    if (location.hash === '#fs' || location.hash === '#key')
      ask();
  });
  document.addEventListener('click', () => {
    root.dataset.clicks++;
    if (location.hash === '#fs')
      ask();
  });
</script></body></html>)";

// The page counts its animation frames and notes each change of its visibility.
const char *kAnimatedPage = R"(<!DOCTYPE html><html><head><title>Ember</title></head><body><script>
  const root = document.documentElement;
  root.dataset.frames = 0;
  root.dataset.seen = '';
  (function frame() { root.dataset.frames++; requestAnimationFrame(frame); })();
  document.addEventListener('visibilitychange', () => { root.dataset.seen += document.visibilityState + ','; });
</script></body></html>)";

// The page plays a steady tone from its start.
const char *kSoundPage = R"(<!DOCTYPE html><html><head><title>Tone</title></head><body><script>
  const audio = new AudioContext();
  const tone = audio.createOscillator();
  const gain = audio.createGain();
  gain.gain.value = 0.1;
  tone.connect(gain).connect(audio.destination);
  tone.start();
</script></body></html>)";

// Real X input; the window keeps handling events while it is delivered.
void xdo(const QStringList &args)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), args);
    QVERIFY(QTest::qWaitFor([&] { return xdotool.state() == QProcess::NotRunning; }, 20000));
    QCOMPARE(xdotool.exitCode(), 0);
}

QString x(int v)
{
    return QString::number(v);
}

} // namespace

class TestGameWindow : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        server = std::make_unique<FixtureServer>();
        server->page("/game", kGamePage);
        form = std::make_unique<TForm2>(TestProfile());
    }
    void cleanup()
    {
        form.reset();
        server.reset();
    }

    // Created hidden at 80 % of the work area, frameless with the layout of
    // the title bar and the page area.
    void createdHidden()
    {
        QVERIFY(!form->isVisible());
        QVERIFY(form->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(form->windowTitle(), QStringLiteral("Veldmoor"));
        QCOMPARE(form->minimumSize(), QSize(800, 600));
        const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(form->size(),
                 QSize(std::max(800, int(work.width() * 0.8f)), std::max(600, int(work.height() * 0.8f))));
        QVERIFY(!form->Maximized());
        QVERIFY(!form->Started);
        QVERIFY(form->GraphicControl15->isHidden());
        QVERIFY(!form->WebBrowser1->browserVisible());
        QTRY_COMPARE(form->WebBrowser1->LocationURL(), QStringLiteral("about:blank"));

        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        // Centred in the work area, clear of the panel.
        QTRY_COMPARE(form->pos(),
                     work.topLeft() + QPoint((work.width() - form->width()) / 2, (work.height() - form->height()) / 2));
        QCOMPARE(form->Panel1->geometry(), QRect(2, 2, form->width() - 4, 30));
        QCOMPARE(form->Panel2->geometry(), QRect(2, 32, form->width() - 4, form->height() - 34));
        QCOMPARE(form->Panel3->geometry(), QRect(form->width() - 4 - 5 - 124, 0, 124, 30));
        QCOMPARE(form->Panel4->geometry(), QRect(0, 0, 350, 30));
        // The picture under the whole bar, the buttons' strip and the logo panel over it.
        QCOMPARE(form->Image3->geometry(), QRect(0, 0, form->width() - 4, 30));
        QCOMPARE(form->Label1->pos(), QPoint(152, 8));
        QCOMPARE(form->Image1->geometry(), QRect(0, 0, 146, 30));
        for (auto [button, left] : {std::pair{form->GraphicControl14, 0},
                                    {form->GraphicControl13, 31},
                                    {form->GraphicControl12, 62},
                                    {form->GraphicControl11, 93}})
            QCOMPARE(button->geometry(), QRect(left, 0, 30, 30));
        QCOMPARE(form->WebBrowser1->geometry(), form->Panel2->rect().adjusted(-3, -3, 3, 3));
    }

    // The intercepted request is sent again: a form POST reaches the game
    // server as a POST with its body and content type; the page is dressed.
    void startWithRequest()
    {
        form->show();
        form->StartGameWithRequest(3, partnerRulesFor(3), q(server->url("/game?x=1")), 0, QByteArray("user=ann&pass=1"),
                                   QStringLiteral("Content-Type: application/x-www-form-urlencoded\r\n"));
        QVERIFY(form->Started);
        QCOMPARE(form->Channel, 3);
        QTRY_COMPARE_WITH_TIMEOUT(form->Label1->text(), QStringLiteral("Dragon Keep"), 20000);
        const auto requests = server->requestsTo("/game");
        QCOMPARE(requests.size(), size_t(1));
        QCOMPARE(requests[0].method, std::string("POST"));
        QCOMPARE(requests[0].body, std::string("user=ann&pass=1"));
        QCOMPARE(requests[0].header("Content-Type"), std::string("application/x-www-form-urlencoded"));
        QVERIFY(form->WebBrowser1->browserVisible());
        QVERIFY(form->N3->isVisible());
        QTRY_COMPARE(ScriptResult(form->WebBrowser1, QStringLiteral("document.body.style.borderStyle")).toString(),
                     QStringLiteral("none"));
        QTRY_COMPARE(
            ScriptResult(form->WebBrowser1, QStringLiteral("getComputedStyle(document.documentElement).overflow"))
                .toString(),
            QStringLiteral("hidden"));
        QCOMPARE(form->WebBrowser1->geometry(), form->Panel2->rect().adjusted(-3, -3, 3, 3));
    }

    // A title that looks like markup is shown character for character.
    void titleIsPlainText()
    {
        const QString title = QStringLiteral("<img src=\"/pic.png\"><b>Keep</b>");
        server->page("/tagged", "<!DOCTYPE html><title>" + title.toHtmlEscaped().toStdString() + "</title>");
        form->show();
        form->StartGameAtUrl(3, partnerRulesFor(3), q(server->url("/tagged")));
        QTRY_COMPARE_WITH_TIMEOUT(form->Label1->text(), title, 20000);
        QCOMPARE(form->Label1->textFormat(), Qt::PlainText);
        QVERIFY(form->Label1->sizeHint().width() >= form->Label1->fontMetrics().horizontalAdvance(title));
    }

    // Before the start a completed page changes nothing.
    void noDressingBeforeStart()
    {
        form->show();
        form->WebBrowser1->Navigate(q(server->url("/game")));
        QTRY_VERIFY_WITH_TIMEOUT(form->WebBrowser1->ReadyState() == 4 && !form->WebBrowser1->Busy(), 20000);
        QTest::qWait(300);
        QCOMPARE(form->Label1->text(), QStringLiteral("   "));
        QVERIFY(!form->WebBrowser1->browserVisible());
    }

    void startOptions_data()
    {
        QTest::addColumn<bool>("withRequest");
        QTest::addColumn<int>("channel");
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("maximized");
        QTest::addColumn<bool>("titleShown");
        QTest::addColumn<bool>("clearCacheShown");
        QTest::newRow("request, plain") << true << 3 << "" << false << true << true;
        QTest::newRow("url, plain") << false << 3 << "" << false << true << false;
        QTest::newRow("both options") << false << 3 << "?windowsize=max&titlemode=hide" << true << false << false;
        QTest::newRow("capital letters") << true << 3 << "?Windowsize=max&titlemode=HIDE" << false << true << true;
        QTest::newRow("channel 6") << true << 6 << "" << true << false << true;
        QTest::newRow("request 887") << true << 887 << "" << false << true << false;
        QTest::newRow("url 896") << false << 896 << "" << false << true << false;
        QTest::newRow("request 974") << true << 974 << "" << false << true << true;
        QTest::newRow("url 974") << false << 974 << "" << false << true << true;
    }
    void startOptions()
    {
        QFETCH(bool, withRequest);
        QFETCH(int, channel);
        QFETCH(QString, query);
        form->show();
        const QString address = q(server->url("/game")) + query;
        if (withRequest)
            form->StartGameWithRequest(channel, partnerRulesFor(channel), address, 0, {}, {});
        else
            form->StartGameAtUrl(channel, partnerRulesFor(channel), address);
        QTEST(form->Maximized(), "maximized");
        QTEST(!form->Label1->isHidden(), "titleShown");
        QTEST(form->N3->isVisible(), "clearCacheShown");
        QCOMPARE(form->GraphicControl12->isHidden(), form->Maximized());
        QCOMPARE(form->GraphicControl15->isHidden(), !form->Maximized());
        if (form->Maximized()) {
            const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
            QTRY_COMPARE(form->geometry(), work);
        }
        const QStringList captions = channel == 974 ? QStringList{"刷新", "隱藏/顯示", "清理快取", "退出", "打開"}
                                                    : QStringList{"刷新", "隐藏/显示", "清理缓存", "退出", "打开"};
        QCOMPARE(
            QStringList({form->N1->text(), form->N2->text(), form->N3->text(), form->N6->text(), form->N7->text()}),
            captions);
        QTRY_COMPARE_WITH_TIMEOUT(form->Label1->text(), QStringLiteral("Dragon Keep"), 20000);
        // A second start leaves hidden what the first one hid.
        form->StartGameWithRequest(3, partnerRulesFor(3), q(server->url("/game")), 0, {}, {});
        QTEST(!form->Label1->isHidden(), "titleShown");
        QTEST(form->N3->isVisible(), "clearCacheShown");
        QTRY_COMPARE_WITH_TIMEOUT(server->requestsTo("/game").size(), size_t(2), 20000);
    }

    // However many paints the title bar gets, it is forced to refresh at
    // most once per 100 ms.
    void titleBarThrottle()
    {
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QTRY_VERIFY(form->chrome().titleBarRefreshes() >= 1);
        QTest::qWait(150);
        const int before = form->chrome().titleBarRefreshes();
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < 50; ++i) {
            form->Panel1->repaint();
            QCoreApplication::processEvents();
        }
        QCoreApplication::processEvents();
        const qint64 spent = clock.elapsed();
        QVERIFY(form->chrome().titleBarRefreshes() - before >= 1);
        QVERIFY(form->chrome().titleBarRefreshes() - before <= 1 + spent / 100);
    }

    // F5 loads the current address again with a plain GET (also after a POST
    // start); on the blank page it does nothing. Ctrl+N is dropped; Alt+F5
    // and Alt+F9 (system keys), Enter, Escape and other keys reach the page.
    void keysInThePage()
    {
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        xdo({"key", "F5"});
        QTest::qWait(300);
        QCOMPARE(form->WebBrowser1->LocationURL(), QStringLiteral("about:blank"));

        form->StartGameWithRequest(3, partnerRulesFor(3), q(server->url("/game")), 0, QByteArray("a=1"),
                                   QStringLiteral("Content-Type: application/x-www-form-urlencoded\r\n"));
        QTRY_COMPARE_WITH_TIMEOUT(form->Label1->text(), QStringLiteral("Dragon Keep"), 20000);
        QTRY_VERIFY(form->WebBrowser1->view()->focusProxy()->hasFocus());
        // The Ctrl key itself reaches the page; only its N is dropped.
        xdo({"key", "a", "ctrl+n", "alt+F5", "alt+F9", "Return", "Escape", "BackSpace", "Left", "b"});
        QTRY_COMPARE(
            ScriptResult(form->WebBrowser1, QStringLiteral("document.documentElement.dataset.keys")).toString(),
            QStringLiteral("a,Control,Alt,F5,Alt,F9,Enter,Escape,Backspace,ArrowLeft,b,"));
        QCOMPARE(server->requestsTo("/game").size(), size_t(1));
        QVERIFY(form->isVisible());

        server->clearRequests();
        xdo({"key", "F5"});
        QTRY_COMPARE_WITH_TIMEOUT(server->requestsTo("/game").size(), size_t(1), 20000);
        const auto reload = server->requestsTo("/game")[0];
        QCOMPARE(reload.method, std::string("GET"));
        QVERIFY(reload.body.empty());
        QVERIFY(reload.header("Content-Type").empty());
        QCOMPARE(form->isVisible(), true);
    }

    // After "清理缓存" the next F5 fetches every cleared file again, also one
    // that its server lets keep for a year, with plain requests, and the
    // session cookie stays; whether the game started with a plain request or
    // with the login page's form.
    void refreshAfterCleanFetchesAgain_data()
    {
        QTest::addColumn<bool>("posted");
        QTest::newRow("plain start, refreshed before") << false;
        QTest::newRow("form start") << true;
    }
    void refreshAfterCleanFetchesAgain()
    {
        QFETCH(bool, posted);
        server->handle("/play", [](const httplib::Request &req, httplib::Response &res) {
            if (!req.has_header("Cookie"))
                res.set_header("Set-Cookie", "session=s1; Path=/");
            res.set_content("<title>Play</title><script src='/app.js'></script><img src='/art.png'>", "text/html");
        });
        server->handle("/(app\\.js|art\\.png)", [](const httplib::Request &req, httplib::Response &res) {
            res.set_header("Cache-Control", "max-age=31536000");
            res.set_content("/* " + req.path + " */", req.path.ends_with(".png") ? "image/png" : "text/javascript");
        });
        const char *files[] = {"/app.js", "/art.png"};
        const auto loaded = [this] {
            return QTest::qWaitFor(
                [this] { return form->WebBrowser1->ReadyState() == 4 && !form->WebBrowser1->Busy(); }, 20000);
        };
        form->show();
        if (posted)
            form->StartGameWithRequest(3, partnerRulesFor(3), q(server->url("/play")), 0, QByteArray("user=ann"),
                                       QStringLiteral("Content-Type: application/x-www-form-urlencoded\r\n"));
        else
            form->StartGameAtUrl(3, partnerRulesFor(3), q(server->url("/play")));
        for (const char *file : files)
            QTRY_COMPARE_WITH_TIMEOUT(server->requestsTo(file).size(), size_t(1), 20000);
        QVERIFY(loaded());
        if (!posted) {
            // An ordinary F5 takes the files from the engine's copies, once
            // its cache has written them: it writes in the background, late
            // on a busy machine.
            const QDir cache(httpCacheFolder(form->WebBrowser1->page()->profile()));
            const auto cached = [&cache](std::string_view file) {
                for (const QString &name : cache.entryList({QStringLiteral("*_0")}, QDir::Files)) {
                    QFile entry(cache.filePath(name));
                    if (!entry.open(QIODevice::ReadOnly))
                        continue;
                    const QByteArray header = entry.read(4096);
                    const auto key = cacheEntryKey(std::string_view(header.constData(), size_t(header.size())));
                    if (key && sourceUrlOfKey(*key).ends_with(file))
                        return true;
                }
                return false;
            };
            for (const char *file : files)
                QTRY_VERIFY_WITH_TIMEOUT(cached(file), 20000);
            server->clearRequests();
            form->RefreshGame();
            QTRY_COMPARE_WITH_TIMEOUT(server->requestsTo("/play").size(), size_t(1), 20000);
            QVERIFY(loaded());
            for (const char *file : files)
                QCOMPARE(server->requestsTo(file).size(), size_t(0));
        }

        form->N3->trigger();
        // The player sees it done, and what went, where the menu was.
        const auto notices = form->findChildren<GameNotice *>();
        const auto said = std::find_if(notices.begin(), notices.end(), [](GameNotice *notice) {
            return notice->isVisible() && notice->text().startsWith(QStringLiteral("缓存已清理："));
        });
        QVERIFY(said != notices.end());
        if (!posted)
            QVERIFY2(QRegularExpression(QStringLiteral("^缓存已清理：删除了 [2-9]\\d* 个缓存文件，登录信息保留$"))
                         .match((*said)->text())
                         .hasMatch(),
                     qPrintable((*said)->text()));
        server->clearRequests();
        form->RefreshGame();
        for (const char *file : files)
            QTRY_VERIFY_WITH_TIMEOUT(!server->requestsTo(file).empty(), 20000);
        QVERIFY(loaded());
        for (const char *file : files) {
            for (const auto &request : server->requestsTo(file))
                QCOMPARE(request.header("Cookie"), std::string("session=s1"));
        }
        for (const auto &play : server->requestsTo("/play")) {
            QCOMPARE(play.method, std::string("GET"));
            QCOMPARE(play.header("Cookie"), std::string("session=s1"));
        }
        QCOMPARE(form->Label1->text(), QStringLiteral("Play"));
    }

    // F9 hides the started game to the tray; a click on the tray icon brings
    // it back and hides the icon again.
    void trayRoundTrip()
    {
        if (!QSystemTrayIcon::isSystemTrayAvailable())
            QSKIP("no system tray on this display");
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        xdo({"key", "F9"});
        QTest::qWait(200);
        QVERIFY(form->isVisible()); // not started yet
        form->StartGameAtUrl(3, partnerRulesFor(3), q(server->url("/game")));
        QTRY_COMPARE_WITH_TIMEOUT(form->Label1->text(), QStringLiteral("Dragon Keep"), 20000);
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        xdo({"key", "F9"});
        QTRY_VERIFY(!form->isVisible());
        QVERIFY(form->TrayIcon1->isVisible());
        QRect icon;
        // The icon has its place once the tray host has embedded it.
        QTRY_VERIFY((icon = form->TrayIcon1->geometry()).isValid() && icon.topLeft() != QPoint(0, 0));
        QTest::qWait(300);
        xdo({"mousemove", x(icon.center().x()), x(icon.center().y()), "click", "1"});
        QTRY_VERIFY(form->isVisible());
        QVERIFY(!form->TrayIcon1->isVisible());
    }

    // Hiding the game silences it; bringing it back gives it its sound as it
    // was, muted or not by the menu's last item, which hiding leaves alone.
    void bossKeySilences_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<bool>("backByIcon");
        QTest::addColumn<bool>("muted");
        QTest::newRow("F9, back by the tray's open item") << true << false << false;
        QTest::newRow("menu item, back by the tray icon") << false << true << false;
        QTest::newRow("F9 while muted, back by the tray icon") << true << true << true;
    }
    void bossKeySilences()
    {
        QFETCH(bool, byKey);
        QFETCH(bool, backByIcon);
        QFETCH(bool, muted);
        if (!QSystemTrayIcon::isSystemTrayAvailable())
            QSKIP("no system tray on this display");
        QCOMPARE(form->PopupMenu1->actions().last(), form->N8);
        QCOMPARE(form->N8->text(), QStringLiteral("静音"));
        QVERIFY(form->N8->isCheckable());
        QVERIFY(!form->N8->isChecked());
        server->page("/tone", kSoundPage);
        form->show();
        form->StartGameAtUrl(3, partnerRulesFor(3), q(server->url("/tone")));
        QTRY_COMPARE_WITH_TIMEOUT(form->Label1->text(), QStringLiteral("Tone"), 20000);
        QWebEnginePage *page = form->WebBrowser1->page();
        QTRY_VERIFY_WITH_TIMEOUT(page->recentlyAudible(), 20000);
        QVERIFY(!page->isAudioMuted());
        if (muted)
            form->N8->trigger();
        QCOMPARE(page->isAudioMuted(), muted);

        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        if (byKey)
            xdo({"key", "F9"});
        else
            form->N2->trigger();
        QTRY_VERIFY(!form->isVisible());
        QVERIFY(page->isAudioMuted());
        QCOMPARE(form->N8->isChecked(), muted);

        if (backByIcon) {
            QRect icon;
            QTRY_VERIFY((icon = form->TrayIcon1->geometry()).isValid() && icon.topLeft() != QPoint(0, 0));
            QTest::qWait(300);
            xdo({"mousemove", x(icon.center().x()), x(icon.center().y()), "click", "1"});
        } else {
            form->N7->trigger();
        }
        QTRY_VERIFY(form->isVisible());
        QCOMPARE(page->isAudioMuted(), muted);
        QCOMPARE(form->N8->isChecked(), muted);
        // The engine tells what a page plays a moment after it plays it.
        QTRY_VERIFY_WITH_TIMEOUT(page->recentlyAudible(), 20000);
        if (muted) {
            form->N8->trigger();
            QVERIFY(!page->isAudioMuted());
        }
    }

    // A game hidden to the tray or minimised is hidden to its page as a
    // minimised browser tab is: the page hears of it and draws no frames
    // until it is back.
    void hiddenGameIsHiddenToThePage_data()
    {
        QTest::addColumn<bool>("toTray");
        QTest::newRow("hidden to the tray") << true;
        QTest::newRow("minimised") << false;
    }
    void hiddenGameIsHiddenToThePage()
    {
        QFETCH(bool, toTray);
        if (toTray && !QSystemTrayIcon::isSystemTrayAvailable())
            QSKIP("no system tray on this display");
        server->page("/ember", kAnimatedPage);
        form->show();
        form->StartGameAtUrl(3, partnerRulesFor(3), q(server->url("/ember")));
        QTRY_COMPARE_WITH_TIMEOUT(form->Label1->text(), QStringLiteral("Ember"), 20000);
        const auto read = [&](const char *script) { return ScriptResult(form->WebBrowser1, script).toString(); };
        const auto frames = [&] { return read("document.documentElement.dataset.frames").toInt(); };
        const auto state = [&] { return read("document.visibilityState"); };
        QTRY_COMPARE(state(), QStringLiteral("visible"));
        const int shown = frames();
        QTRY_VERIFY(frames() > shown);
        // The page may have started out of sight, before the window showed it.
        read("document.documentElement.dataset.seen = ''");

        const auto setHidden = [&](bool hidden) {
            if (toTray)
                hidden ? form->HideToTray() : form->RestoreFromTray();
            else
                hidden ? form->showMinimized() : form->showNormal();
        };
        setHidden(true);
        QTRY_COMPARE(state(), QStringLiteral("hidden"));
        const int hidden = frames();
        QTest::qWait(500);
        QCOMPARE(frames(), hidden);
        setHidden(false);
        QTRY_COMPARE(state(), QStringLiteral("visible"));
        const int back = frames();
        QTRY_VERIFY(frames() > back);
        QCOMPARE(read("document.documentElement.dataset.seen"), QStringLiteral("hidden,visible,"));
    }

    // The page's full-screen request fills the screen; Escape returns to the
    // size before.
    void pageFullScreen()
    {
        QVERIFY(startLoadedGame("/game#fs"));
        const QRect before = form->geometry();
        xdo({"mousemove", x(pageSpot().x()), x(pageSpot().y()), "click", "1"});
        QTRY_VERIFY_WITH_TIMEOUT(form->isFullScreen(), 10000);
        QTRY_COMPARE(form->geometry(), QGuiApplication::primaryScreen()->geometry());
        QVERIFY(form->Panel1->isHidden());
        xdo({"key", "Escape"});
        QTRY_VERIFY_WITH_TIMEOUT(!form->isFullScreen(), 10000);
        QTRY_COMPARE(form->geometry(), before);
        QVERIFY(!form->Panel1->isHidden());
    }

    // A page that asks for full screen on a key stays in its window, and so
    // does one that asks on a key after a click on the page.
    void fullScreenNotOnKey_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("clickFirst");
        QTest::newRow("key") << "/game#fs" << false;
        QTest::newRow("key after a click on the page") << "/game#key" << true;
    }
    void fullScreenNotOnKey()
    {
        QFETCH(QString, path);
        QFETCH(bool, clickFirst);
        QVERIFY(startLoadedGame(path));
        const QRect before = form->geometry();
        if (clickFirst) {
            xdo({"mousemove", x(pageSpot().x()), x(pageSpot().y()), "click", "1"});
            QTRY_COMPARE(pageData("clicks"), QStringLiteral("1"));
        }
        int requests = 0;
        connect(form->WebBrowser1->page(), &QWebEnginePage::fullScreenRequested, form.get(),
                [&requests](const QWebEngineFullScreenRequest &) { ++requests; });
        QTest::ignoreMessage(QtWarningMsg,
                             "Veldmoor: full screen refused to the game page: asked without the player's click");
        xdo({"key", "a"});
        // The window answers the request as it comes.
        QTRY_COMPARE_WITH_TIMEOUT(requests, 1, 10000);
        QCOMPARE(pageData("keys"), QStringLiteral("a,"));
        QVERIFY(!form->isFullScreen());
        QCOMPARE(ScriptResult(form->WebBrowser1, QStringLiteral("document.fullscreenElement === null")),
                 QVariant(true));
        QVERIFY(!pageData("asks").contains(QStringLiteral("granted")));
        QVERIFY(!form->Panel1->isHidden());
        QCOMPARE(form->geometry(), before);
        QVERIFY(!form->findChild<GameNotice *>()->isVisible());
    }

    // Each entry into full screen shows at the top centre, over the page, how
    // to leave it, for a few seconds; the notice takes neither the keyboard nor
    // the pointer from the game. Escape and the page's own exit leave.
    void fullScreenNotice()
    {
        auto *notice = form->findChild<GameNotice *>();
        QVERIFY(notice);
        QVERIFY(startLoadedGame("/game#fs"));
        const QRect before = form->geometry();
        const auto enter = [&] {
            xdo({"mousemove", x(pageSpot().x()), x(pageSpot().y()), "click", "1"});
            QTRY_VERIFY_WITH_TIMEOUT(form->isFullScreen(), 10000);
            QTRY_VERIFY(notice->isVisible());
            QCOMPARE(notice->text(), QStringLiteral("按 Esc 键退出全屏"));
        };
        enter();
        QElapsedTimer shown;
        shown.start();
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QTRY_COMPARE(form->geometry(), screen);
        QTRY_VERIFY(qAbs(notice->geometry().center().x() - form->width() / 2) <= 1);
        QVERIFY(notice->y() > 0 && notice->y() < 50);
        QVERIFY(form->WebBrowser1->view()->focusProxy()->hasFocus());
        const QPoint middle = notice->mapToGlobal(notice->rect().center());
        QCOMPARE(QApplication::widgetAt(middle), form->WebBrowser1->view()->focusProxy());
        // Drawn on the screen over the page, dark as the program's own notices.
        const QPoint edge = notice->mapToGlobal(QPoint(3, notice->height() / 2));
        const auto shownColour = [&] {
            return QColor(
                QGuiApplication::primaryScreen()->grabWindow(0, edge.x(), edge.y(), 1, 1).toImage().pixel(0, 0));
        };
        QTRY_COMPARE(shownColour(), QColor(0x0e, 0x09, 0x05));

        QTRY_VERIFY_WITH_TIMEOUT(!notice->isVisible(), kGameNoticeMs + 10000);
        QVERIFY(shown.elapsed() >= kGameNoticeMs - 1000);
        QVERIFY(form->isFullScreen());
        xdo({"key", "Escape"});
        QTRY_VERIFY_WITH_TIMEOUT(!form->isFullScreen(), 10000);
        QTRY_COMPARE(form->geometry(), before);

        enter();
        ScriptResult(form->WebBrowser1, QStringLiteral("document.exitFullscreen()"));
        QTRY_VERIFY_WITH_TIMEOUT(!form->isFullScreen(), 10000);
        QVERIFY(!notice->isVisible());
        QTRY_COMPARE(form->geometry(), before);
        QVERIFY(!form->Panel1->isHidden());
        QCOMPARE(pageData("asks"), QStringLiteral("granted,granted,"));
    }

    // The 2-pixel frame resizes through the window manager from every side
    // and corner, also while maximised; the browser keeps overhanging its panel.
    void frameResize_data()
    {
        QTest::addColumn<QPointF>("grip"); // share of the width and height; 1 means the last pixel
        QTest::addColumn<QPoint>("drag");
        QTest::addColumn<QRect>("change"); // expected change of left, top, width, height
        QTest::newRow("right") << QPointF(1, 0.5) << QPoint(60, 0) << QRect(0, 0, 60, 0);
        QTest::newRow("bottom") << QPointF(0.5, 1) << QPoint(0, 40) << QRect(0, 0, 0, 40);
        QTest::newRow("left") << QPointF(0, 0.5) << QPoint(-60, 0) << QRect(-60, 0, 60, 0);
        QTest::newRow("top") << QPointF(0.5, 0) << QPoint(0, -40) << QRect(0, -40, 0, 40);
        QTest::newRow("top-left") << QPointF(0, 0) << QPoint(-30, -20) << QRect(-30, -20, 30, 20);
        QTest::newRow("bottom-right") << QPointF(1, 1) << QPoint(30, 20) << QRect(0, 0, 30, 20);
    }
    void frameResize()
    {
        QFETCH(QPointF, grip);
        QFETCH(QPoint, drag);
        QFETCH(QRect, change);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        form->setGeometry(150, 100, 1000, 700);
        QTRY_COMPARE(form->geometry(), QRect(150, 100, 1000, 700));
        QTest::qWait(200);
        const QRect before = form->geometry();
        // Top row 1 rather than 0: the outermost row of the top edge is caption.
        const QPoint at
            = before.topLeft()
              + QPoint(int(grip.x() * (before.width() - 1)), grip.y() == 0 ? 1 : int(grip.y() * (before.height() - 1)));
        xdo({"mousemove", x(at.x()), x(at.y()), "mousedown", "1", "sleep", "0.3", "mousemove", x(at.x() + drag.x() / 2),
             x(at.y() + drag.y() / 2), "sleep", "0.2", "mousemove", x(at.x() + drag.x()), x(at.y() + drag.y()), "sleep",
             "0.3", "mouseup", "1"});
        const QRect expected(before.x() + change.x(), before.y() + change.y(), before.width() + change.width(),
                             before.height() + change.height());
        QTRY_VERIFY2(
            qAbs(form->x() - expected.x()) <= 2 && qAbs(form->y() - expected.y()) <= 2
                && qAbs(form->width() - expected.width()) <= 2 && qAbs(form->height() - expected.height()) <= 2,
            qPrintable(
                QStringLiteral("%1,%2 %3x%4").arg(form->x()).arg(form->y()).arg(form->width()).arg(form->height())));
        QTRY_COMPARE(form->WebBrowser1->geometry(), form->Panel2->rect().adjusted(-3, -3, 3, 3));
        QVERIFY(!form->Maximized());
    }

    // Dragging the title bar's picture moves the window, unless it is
    // maximised; the logo and the title label do not drag. A double-click
    // toggles the size, the buttons maximise, restore and minimise.
    void titleBar()
    {
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        form->setGeometry(150, 100, 1000, 700);
        QTRY_COMPARE(form->geometry(), QRect(150, 100, 1000, 700));
        QTest::qWait(200);
        auto dragFrom = [&](QWidget *widget, QPoint local, QPoint by) {
            const QPoint at = widget->mapToGlobal(local);
            xdo({"mousemove", x(at.x()), x(at.y()), "mousedown", "1", "sleep", "0.2", "mousemove", x(at.x() + 10),
                 x(at.y() + 10), "sleep", "0.2", "mousemove", x(at.x() + by.x()), x(at.y() + by.y()), "sleep", "0.3",
                 "mouseup", "1"});
            QTest::qWait(400);
        };
        dragFrom(form->Image3, QPoint(450, 15), QPoint(80, 50));
        QTRY_COMPARE(form->pos(), QPoint(230, 150));
        dragFrom(form->Image1, QPoint(50, 15), QPoint(80, 50));
        dragFrom(form->Label1, QPoint(5, 5), QPoint(80, 50));
        QCOMPARE(form->pos(), QPoint(230, 150));

        const QPoint bar = form->Image3->mapToGlobal(QPoint(450, 15));
        xdo({"mousemove", x(bar.x()), x(bar.y()), "click", "--repeat", "2", "--delay", "80", "1"});
        QTRY_VERIFY(form->Maximized());
        const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
        QTRY_COMPARE(form->geometry(), work);
        QVERIFY(form->GraphicControl12->isHidden());
        QVERIFY(!form->GraphicControl15->isHidden());
        dragFrom(form->Image3, QPoint(450, 15), QPoint(80, 50));
        QCOMPARE(form->pos(), QPoint(0, 0));

        auto click = [&](QWidget *widget) {
            const QPoint at = widget->mapToGlobal(QPoint(15, 15));
            xdo({"mousemove", x(at.x()), x(at.y()), "click", "1"});
        };
        click(form->GraphicControl15);
        QTRY_VERIFY(!form->Maximized());
        QTRY_COMPARE(form->size(),
                     QSize(std::max(800, int(work.width() * 0.8f)), std::max(600, int(work.height() * 0.8f))));
        click(form->GraphicControl12);
        QTRY_VERIFY(form->Maximized());
        QTRY_COMPARE(form->WebBrowser1->geometry(), form->Panel2->rect().adjusted(-3, -3, 3, 3));

        // The game menu opens 150 px left of and 20 px below the minimise button.
        const QPoint menuAt = form->GraphicControl13->mapToGlobal(QPoint(0, 0)) + QPoint(-150, 20);
        click(form->GraphicControl14);
        QTRY_VERIFY(form->PopupMenu1->isVisible());
        QCOMPARE(form->PopupMenu1->pos(), menuAt);
        xdo({"key", "Escape"});
        QTRY_VERIFY(!form->PopupMenu1->isVisible());

        click(form->GraphicControl13);
        QTRY_VERIFY(form->isMinimized());
        QVERIFY(form->Maximized());
    }

    // At every width: a long page title ends with "…" at its label's edge,
    // which reaches up to the buttons, and the bar's picture runs unbroken
    // under the logo panel, between the buttons and right of them to the
    // window's frame, each row of it the picture's own colour.
    void titleBarPicture_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("narrowest") << 800;
        QTest::newRow("1200") << 1200;
        QTest::newRow("1500") << 1500;
    }
    void titleBarPicture()
    {
        QFETCH(int, width);
        const QString title = QStringLiteral("Dragon Keep, the northern marches ").repeated(12).trimmed();
        server->page("/long", "<!DOCTYPE html><title>" + title.toStdString() + "</title>");
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        form->resize(width, 700);
        form->StartGameAtUrl(3, partnerRulesFor(3), q(server->url("/long")));
        QTRY_VERIFY_WITH_TIMEOUT(form->Label1->text().endsWith(QChar(0x2026)), 20000);
        QTRY_COMPARE(form->Panel1->width(), width - 4);

        const QLabel *label = form->Label1;
        const int labelRight = label->mapTo(form->Panel1, QPoint(label->width(), 0)).x();
        const int buttons = form->Panel3->x();
        // It stops short of the buttons, where the bar still drags the window.
        QVERIFY2(labelRight <= buttons - kTitleGap && labelRight >= buttons - kTitleGap - 10,
                 qPrintable(x(labelRight)));
        const QFontMetrics metrics = label->fontMetrics();
        QVERIFY(label->width() - metrics.horizontalAdvance(label->text()) < metrics.horizontalAdvance(u'W'));

        const QImage bar = form->Panel1->grab().toImage();
        const QImage picture(QStringLiteral(":/game/titlebar.png"));
        QCOMPARE(bar.height(), picture.height());
        const int columns[] = {148, labelRight + 2, buttons + 30, buttons + 123, bar.width() - 3, bar.width() - 1};
        for (const int column : columns)
            for (const int row : {1, 8, 15, 22, 28})
                QVERIFY2(
                    bar.pixel(column, row) == picture.pixel(35, row),
                    qPrintable(QStringLiteral("column %1, row %2: %3 where the picture has %4")
                                   .arg(column)
                                   .arg(row)
                                   .arg(QColor(bar.pixel(column, row)).name(), QColor(picture.pixel(35, row)).name())));
    }

    // Focus entering the title bar fits the browser to its panel again.
    void focusInTitleBarFits()
    {
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        form->WebBrowser1->setGeometry(0, 0, 10, 10);
        form->Panel1->setFocus();
        QTRY_COMPARE(form->WebBrowser1->geometry(), form->Panel2->rect().adjusted(-3, -3, 3, 3));
    }

private:
    bool startLoadedGame(const QString &path)
    {
        return ::startLoadedGame(*form, q(server->url(path.toStdString())), QStringLiteral("Dragon Keep"));
    }
    QPoint pageSpot() const { return form->WebBrowser1->mapToGlobal(QPoint(200, 200)); }
    QString pageData(const char *name) const
    {
        return ScriptResult(form->WebBrowser1,
                            QStringLiteral("document.documentElement.dataset.") + QLatin1String(name))
            .toString();
    }
    std::unique_ptr<FixtureServer> server;
    std::unique_ptr<TForm2> form;
};

VELDMOOR_TEST_MAIN(TestGameWindow)
#include "tst_gamewindow.moc"
