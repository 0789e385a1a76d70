// The player's zoom, mute and screenshots of the game page, on the real program with real input.
#include "browser/webbrowser.h"
#include "game/GameForm.h"
#include "game/gamenotice.h"
#include "tests/game/gameprocess.h"
#include "tests/game/loadedgame.h"
#include "tests/support/fixtureserver.h"
#include "tests/support/scriptresult.h"
#include "tests/support/testmain.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

// The page tells its server its width as it starts and at each change, and
// notes every key it gets. Its own colour fills it; at #gl a WebGL canvas
// in its top-left corner is cleared to orange at every frame.
const char *kPage = R"(<!DOCTYPE html><html><head><title>Wide</title></head>
<body style="margin: 0; background: #2050a0">
<canvas id="gl" width="200" height="100" style="position: absolute; left: 0; top: 0; display: none"></canvas>
<script>
  const root = document.documentElement;
  root.dataset.keys = '';
  const say = () => fetch('/width?w=' + innerWidth);
  say();
  addEventListener('resize', say);
  document.addEventListener('keydown', e => { root.dataset.keys += e.key + ','; });
  if (location.hash === '#gl') {
    const canvas = document.getElementById('gl');
    canvas.style.display = 'block';
    const gl = canvas.getContext('webgl');
    root.dataset.gl = gl ? 'yes' : 'no';
    (function frame() {
      if (gl) {
        gl.clearColor(1, 0.5, 0, 1);
        gl.clear(gl.COLOR_BUFFER_BIT);
      }
      requestAnimationFrame(frame);
    })();
  }
</script></body></html>)";

const QColor kPageColour(0x20, 0x50, 0xa0);
const QColor kCanvasColour(0xff, 0x80, 0x00);

bool near(QColor a, QColor b)
{
    return qAbs(a.red() - b.red()) <= 2 && qAbs(a.green() - b.green()) <= 2 && qAbs(a.blue() - b.blue()) <= 2;
}

// The widths the page has told `server`, in order.
QList<int> widthsTold(const FixtureServer &server)
{
    QList<int> widths;
    for (const auto &request : server.requestsTo("/width"))
        widths << QString::fromStdString(request.target).section(QLatin1Char('='), 1).toInt();
    return widths;
}

// The page's width at `percent`, from its width at actual size.
bool widthAt(int width, int actualWidth, int percent)
{
    return qAbs(width - actualWidth * 100.0 / percent) <= 1.5;
}

} // namespace

class TestPlayerChoices : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        server = std::make_unique<FixtureServer>();
        server->page("/wide", kPage);
    }
    void cleanup()
    {
        form.reset();
        server.reset();
    }

    // Ctrl+=, Ctrl++, Ctrl+-, Ctrl+0 and Ctrl with the wheel step the page's
    // zoom as the menu shows it; the page gets none of those keys or turns,
    // and every other key as before. Another page of the same site keeps its size.
    void zoomKeysAndWheel()
    {
        QVERIFY(startLoadedGame("/wide"));
        const auto width = [&] { return ScriptResult(form->WebBrowser1, QStringLiteral("innerWidth")).toInt(); };
        const int actual = width();
        QCOMPARE(actual, form->WebBrowser1->view()->width());
        QCOMPARE(form->N9->text(), QStringLiteral("缩放 100%"));
        QVERIFY(!form->N9->isEnabled());
        QCOMPARE(QStringList({form->N10->text(), form->N11->text(), form->N12->text(), form->N13->text()}),
                 QStringList({"放大", "缩小", "实际大小 (100%)", "截图"}));

        const QPoint page = form->WebBrowser1->mapToGlobal(QPoint(300, 300));
        const struct {
            QStringList input;
            int percent;
        } steps[] = {
            {{"key", "ctrl+equal"}, 110},
            {{"key", "ctrl+plus"}, 125},
            {{"key", "ctrl+minus"}, 110},
            {{"key", "ctrl+0"}, 100},
            {{"key", "ctrl+minus", "ctrl+minus"}, 80},
            {{"mousemove", QString::number(page.x()), QString::number(page.y()), "keydown", "ctrl", "click", "4",
              "click", "4", "click", "4", "keyup", "ctrl"},
             110},
            {{"keydown", "ctrl", "click", "5", "keyup", "ctrl"}, 100},
        };
        for (const auto &step : steps) {
            xdo(step.input);
            QTRY_VERIFY2(widthAt(width(), actual, step.percent), qPrintable(QString::number(width())));
            QCOMPARE(form->N9->text(), QStringLiteral("缩放 %1%").arg(step.percent));
        }
        xdo({"key", "a"});
        QTRY_VERIFY(pageKeys().endsWith(QStringLiteral("a,")));
        for (const char *key : {"=", "+", "-", "0"})
            QVERIFY2(!pageKeys().split(QLatin1Char(',')).contains(QLatin1String(key)), qPrintable(pageKeys()));

        form->N10->trigger();
        QTRY_VERIFY(widthAt(width(), actual, 110));
        WebBrowser other(TestProfile());
        other.resize(form->WebBrowser1->size());
        other.show();
        other.Navigate(q(server->url("/wide")));
        QTRY_VERIFY_WITH_TIMEOUT(other.ReadyState() == 4, 20000);
        QTRY_COMPARE(ScriptResult(&other, QStringLiteral("innerWidth")).toInt(), actual);
    }

    // Ctrl+Shift+S saves the page's picture as the engine drew it, WebGL
    // included, at the view's size in device pixels and without the window's
    // chrome, to the player's pictures folder, and says where; a folder that
    // cannot be made is named in the notice.
    void screenshot()
    {
        QVERIFY(startLoadedGame("/wide#gl"));
        QTRY_COMPARE(ScriptResult(form->WebBrowser1, QStringLiteral("document.documentElement.dataset.gl")).toString(),
                     QStringLiteral("yes"));
        QWebEngineView *view = form->WebBrowser1->view();
        // The picture is what the screen shows.
        const auto onScreen = [&](QPoint at) {
            const QPoint global = view->mapToGlobal(at);
            return QColor(
                QGuiApplication::primaryScreen()->grabWindow(0, global.x(), global.y(), 1, 1).toImage().pixel(0, 0));
        };
        QTRY_VERIFY(near(onScreen(QPoint(100, 50)), kCanvasColour));
        QDir folder(QDir::home().filePath(QStringLiteral("Pictures/Veldmoor")));
        QVERIFY(!folder.exists());

        auto *notice = form->findChild<GameNotice *>();
        QVERIFY(notice);
        xdo({"key", "ctrl+shift+s"});
        QTRY_VERIFY_WITH_TIMEOUT(notice->isVisible(), 10000);
        const QStringList files = folder.entryList({QStringLiteral("Veldmoor *.png")}, QDir::Files);
        QCOMPARE(files.size(), 1);
        QVERIFY2(QRegularExpression(QStringLiteral("^Veldmoor \\d{4}-\\d\\d-\\d\\d \\d\\d-\\d\\d-\\d\\d\\.png$"))
                     .match(files[0])
                     .hasMatch(),
                 qPrintable(files[0]));
        QCOMPARE(notice->text(), QStringLiteral("截图已保存：") + QDir::toNativeSeparators(folder.filePath(files[0])));
        const QImage picture(folder.filePath(files[0]));
        QCOMPARE(picture.size(), view->size() * view->devicePixelRatio());
        const qreal ratio = view->devicePixelRatio();
        QVERIFY(near(picture.pixelColor(QPoint(100, 50) * ratio), kCanvasColour));
        for (QPoint at : {QPoint(view->width() / 2, 1), QPoint(1, view->height() - 2),
                          QPoint(view->width() - 2, view->height() / 2)})
            QVERIFY2(near(picture.pixelColor(at * ratio), kPageColour),
                     qPrintable(picture.pixelColor(at * ratio).name()));
        QVERIFY(pageKeys().isEmpty() || !pageKeys().contains(QLatin1String("S,")));

        QVERIFY(folder.removeRecursively());
        QFile blocker(folder.path());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^Veldmoor: the screenshot was not saved")));
        form->N13->trigger();
        QTRY_VERIFY(notice->text().startsWith(QStringLiteral("截图未能保存：无法创建文件夹")));
        QVERIFY(notice->isVisible());
    }

    // The zoom comes back on the same site after a restart, on another game
    // server of it too, and the mute with it: F9 and the way back from the
    // tray leave the muted game silent.
    void keptAcrossRuns()
    {
        if (!QSystemTrayIcon::isSystemTrayAvailable())
            QSKIP("no system tray on this display");
        QTemporaryDir home;
        int actual = 0;
        {
            Game game(home.path(), 887, server->url("/wide"));
            const QPoint close = game.point(QStringLiteral("close"));
            QVERIFY(!close.isNull());
            QVERIFY(game.lines.contains(QStringLiteral("muted 0")));
            QTRY_VERIFY_WITH_TIMEOUT(!widthsTold(*server).isEmpty(), 20000);
            actual = widthsTold(*server).first();
            // The page has the keyboard once clicked.
            xdo(click(close + QPoint(-400, 200)));
            xdo({"key", "ctrl+equal", "ctrl+equal"});
            QTRY_VERIFY_WITH_TIMEOUT(widthAt(widthsTold(*server).last(), actual, 125), 10000);

            // The menu's last item, from the menu button left of the minimise button.
            xdo(click(close - QPoint(93, 0)));
            QTest::qWait(500);
            xdo({"key", "Up", "Return"});
            QTRY_VERIFY_WITH_TIMEOUT(game.lines.contains(QStringLiteral("muted 1")), 10000);
            xdo(click(close + QPoint(-400, 200)));
            xdo({"key", "F9"});
            const QPoint tray = game.point(QStringLiteral("tray"));
            QVERIFY(!tray.isNull());
            const qsizetype hidden = game.lines.size();
            xdo(click(tray));
            QTRY_VERIFY_WITH_TIMEOUT(!game.lines.mid(hidden).filter(QStringLiteral("close")).isEmpty(), 20000);
            QCOMPARE(game.lines.filter(QStringLiteral("muted")), QStringList({"muted 0", "muted 1"}));
            xdo(click(close));
            QVERIFY(game.endsWithCode0());
        }

        FixtureServer another;
        another.page("/wide", kPage);
        Game again(home.path(), 887, another.url("/wide"));
        QVERIFY(!again.point(QStringLiteral("close")).isNull());
        QTRY_VERIFY_WITH_TIMEOUT(!widthsTold(another).isEmpty(), 20000);
        // The page may start at actual size, when the engine's process for it came late, and then gets the level.
        QTRY_VERIFY_WITH_TIMEOUT(widthAt(widthsTold(another).last(), actual, 125), 10000);
        QCOMPARE(again.lines.filter(QStringLiteral("muted")), QStringList({"muted 1"}));
        xdo(click(again.point(QStringLiteral("close")) + QPoint(-400, 200)));
        xdo({"key", "ctrl+0"});
        QTRY_VERIFY_WITH_TIMEOUT(widthsTold(another).last() == actual, 10000);
    }

private:
    bool startLoadedGame(const QString &path)
    {
        form = std::make_unique<TForm2>(TestProfile());
        return ::startLoadedGame(*form, q(server->url(path.toStdString())), QStringLiteral("Wide"));
    }
    QString pageKeys() const
    {
        return ScriptResult(form->WebBrowser1, QStringLiteral("document.documentElement.dataset.keys")).toString();
    }

    std::unique_ptr<FixtureServer> server;
    std::unique_ptr<TForm2> form;
};

VELDMOOR_TEST_MAIN(TestPlayerChoices)
#include "tst_playerchoices.moc"
