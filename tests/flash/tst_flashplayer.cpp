#include "browser/flash/flashfiles.h"
#include "browser/flash/flashplayer.h"
#include "browser/flash/flashstorage.h"
#include "browser/webbrowser.h"
#include "cache/cacheremoval.h"
#include "game/GameForm.h"
#include "tests/flash/swfwriter.h"
#include "tests/support/fixtureserver.h"
#include "tests/support/scriptresult.h"
#include "tests/support/testmain.h"

#include <QDir>
#include <QFile>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <httplib.h>

namespace {

constexpr uint32_t kStageColor = 0x3366cc;
constexpr uint32_t kPressedColor = 0xcc3322;
constexpr uint32_t kButtonColor = 0x22aa44;
constexpr char kKey = 'k';
const QPoint kStageCentre(200, 150);

// A stage of a known colour that stops on its first frame; pressing the key
// sends it to the second, where a rectangle of another colour covers it.
std::string stageMovie()
{
    SwfWriter swf(400, 300);
    swf.setBackgroundColor(kStageColor);
    swf.defineRectangle(1, 370, 270, 20, 20, kButtonColor);
    swf.defineKeyButton(2, 1, kKey, 1);
    swf.placeObject(2, 1);
    swf.stop();
    swf.showFrame();
    swf.defineRectangle(3, 0, 0, 400, 300, kPressedColor);
    swf.placeObject(3, 2);
    swf.showFrame();
    return swf.finish();
}

// A movie that saves a shared object as soon as it plays.
std::string savingMovie()
{
    SwfWriter swf(100, 100);
    swf.setBackgroundColor(kStageColor);
    swf.saveSharedObject("save");
    swf.stop();
    swf.showFrame();
    return swf.finish();
}

const char *kSavingPage = "<!DOCTYPE html><html><body><script>"
                          "localStorage.setItem('settings', 'volume=3');"
                          "localStorage.setItem('127.0.0.1/lookalike', 'aGVsbG8gd29ybGQ=');"
                          "</script><embed src='/save.swf' width='100' height='100'></body></html>";

const char *kStagePage = "<!DOCTYPE html><html><head><script>window.pageScriptRan = true;</script></head>"
                         "<body style='margin:0'><embed src='/stage.swf' type='application/x-shockwave-flash'"
                         " width='400' height='300'></body></html>";
const char *kFramePage = "<!DOCTYPE html><html><body style='margin:0'><iframe src='/stage.html' width='420'"
                         " height='320' style='border:0;display:block'></iframe></body></html>";

// Fetches the start of the player's runtime as the player would fetch all
// of it, without a movie, and says so to its window and to the page above it.
std::string runtimeFetchPage()
{
    const QString runtime = QDir(flashPlayerFolder()).entryList({QStringLiteral("*.wasm")}).value(0);
    return "<!DOCTYPE html><title>fetching</title><script>"
           "const x = new XMLHttpRequest(); x.open('GET', '"
           + (flashPlayerBaseUrl() + runtime).toStdString()
           + "'); x.setRequestHeader('Range', 'bytes=0-3');"
             " x.onload = () => { document.title = 'done'; parent.postMessage('fetched', '*'); }; x.send();</script>";
}

// Asks for the program's report at addresses a page could guess.
std::string forgedReportPage()
{
    std::string page = "<!DOCTYPE html><title>forging</title><script>let left = 0;";
    for (const char *guess : {"ran", "ran/0", "ran/00000000000000000000000000000000", "report", "played"})
        page += "++left; { const x = new XMLHttpRequest(); x.open('GET', '" + flashPlayerBaseUrl().toStdString() + guess
                + "'); x.onloadend = () => { if (!--left) document.title = 'done'; }; x.send(); }";
    return page + "</script>";
}

// Raises the player's event, both as a plain event and as the player's kind,
// on the element `find` gives once `ready` holds, then asks the program's
// scheme for a file (after the report a forged event would have sent) and
// says it is done.
std::string forgedEventsPage(const std::string &body, const std::string &ready, const std::string &find)
{
    return "<!DOCTYPE html><title>forging</title><body>" + body + "<script>const wait = setInterval(() => {" + "if (!("
           + ready + ")) return; clearInterval(wait); const e = " + find + ";"
           + "e.dispatchEvent(new Event('loadedmetadata'));"
             "e.dispatchEvent(new CustomEvent('loadedmetadata'));"
             "const x = new XMLHttpRequest(); x.open('GET', '"
           + flashPlayerBaseUrl().toStdString()
           + "ruffle.js'); x.onloadend = () => { document.title = 'done'; }; x.send(); }, 100);</script>";
}

// Pages of `n` sites, a few at a time, each fetching the runtime in a frame.
std::string manySitesPage(int port, int n)
{
    return QStringLiteral(R"(<!DOCTYPE html><title>fetching</title><script>
        let next = 0, done = 0;
        function add() {
            const frame = document.createElement('iframe');
            frame.src = 'http://s' + next++ + '.localhost:%1/fetch.html';
            document.body.appendChild(frame);
        }
        window.onmessage = e => {
            for (const frame of document.querySelectorAll('iframe'))
                if (frame.contentWindow === e.source)
                    frame.remove();
            if (++done === %2)
                document.title = 'done';
            else if (next < %2)
                add();
        };
        window.onload = () => { for (let i = 0; i < 4; ++i) add(); };
        </script>)")
        .arg(port)
        .arg(n)
        .toStdString();
}

bool closeTo(const QColor &seen, uint32_t rgb)
{
    const QColor want = QColor::fromRgb(rgb);
    return std::abs(seen.red() - want.red()) < 12 && std::abs(seen.green() - want.green()) < 12
           && std::abs(seen.blue() - want.blue()) < 12;
}

struct ShownBrowser {
    QWidget window;
    WebBrowser *browser = new WebBrowser(TestProfile(), &window);
    QStringList documents;

    ShownBrowser()
    {
        window.resize(640, 480);
        browser->resize(640, 480);
        window.show();
        QObject::connect(browser, &WebBrowser::DocumentComplete, &window,
                         [this](bool, const QString &url) { documents << url; });
    }
    void loadAndWait(const QString &url)
    {
        const qsizetype before = documents.size();
        browser->Navigate(url);
        QTRY_VERIFY_WITH_TIMEOUT(documents.size() > before && browser->ReadyState() == 4 && !browser->Busy(), 20000);
    }
    QColor colorAt(QPoint p) const { return browser->view()->grab().toImage().pixelColor(p); }
    QVariant programScript(const QString &script) { return ScriptResult(browser, script); }
};

const QString kPlayerRequested = QStringLiteral("!!document.querySelector('script[src^=\"veldmoor-flash:\"]')");

} // namespace

class TestFlashPlayer : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        server = std::make_unique<FixtureServer>();
        server->page("/stage.swf", stageMovie(), "application/x-shockwave-flash");
        server->page("/stage.html", kStagePage);
        server->page("/frame.html", kFramePage);
        server->page("/save.swf", savingMovie(), "application/x-shockwave-flash");
        server->page("/save.html", kSavingPage);
        server->page("/plain.html", "<!DOCTYPE html><title>plain</title>");
        // Each site gets a connection of its own: closed at once, they do not
        // hold the server's few threads.
        server->handle("/fetch.html", [page = runtimeFetchPage()](const httplib::Request &, httplib::Response &res) {
            res.set_header("Connection", "close");
            res.set_content(page, "text/html");
        });
        server->page("/forge.html", forgedReportPage());
        // A player element of its own, shaped like the player's inside.
        server->page("/forge-element.html",
                     forgedEventsPage("", "true",
                                      "(() => { const e = document.createElement('ruffle-player');"
                                      " e.attachShadow({mode: 'open'}).innerHTML = '<div id=container><canvas>"
                                      "</canvas></div>'; document.body.append(e); return e; })()"));
        // The player's own element, whose movie never came.
        server->page("/forge-player.html",
                     forgedEventsPage("<embed src='/missing.swf' width='100' height='100'>",
                                      "document.querySelector('ruffle-embed')?.shadowRoot?.querySelector('#panic')",
                                      "document.querySelector('ruffle-embed')"));
        server->page("/other-frame.html",
                     "<!DOCTYPE html><iframe src='http://localhost:" + std::to_string(server->port())
                         + "/stage.html' width='420' height='320'></iframe>");
    }
    void cleanup() { server.reset(); }

    // The full player is loaded only into documents that hold Flash content,
    // also when it arrives after the page has loaded.
    void loadsOnlyForFlash_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("loads");
        QTest::newRow("embed of type") << "<embed src='/movie' type='application/x-shockwave-flash'>" << true;
        QTest::newRow("embed of swf") << "<embed src='/a/game.swf?v=3'>" << true;
        QTest::newRow("embed of upper-case SWF") << "<embed src='/GAME.SWF'>" << true;
        QTest::newRow("object by class id")
            << "<object classid='clsid:D27CDB6E-AE6D-11cf-96B8-444553540000'><param name='movie'"
               " value='/game'></object>"
            << true;
        QTest::newRow("object by movie param")
            << "<object width='10'><param name='Movie' value='g.swf'></object>" << true;
        QTest::newRow("object of swf data") << "<object data='/game.swf'></object>" << true;
        QTest::newRow("object of type") << "<object type='application/x-shockwave-flash' data='/g'></object>" << true;
        QTest::newRow("added later")
            << "<div id='d'></div><script>setTimeout(function () { document.getElementById('d').innerHTML ="
               " \"<embed src='/late.swf'>\"; }, 300);</script>"
            << true;
        QTest::newRow("plain page") << "<p>hello</p><img src='/x.png'>" << false;
        QTest::newRow("video embed") << "<embed src='/clip.mp4' type='video/mp4'>" << false;
        QTest::newRow("pdf object") << "<object data='/doc.pdf' type='application/pdf'></object>" << false;
        QTest::newRow("swf in a link") << "<a href='/game.swf'>game</a>" << false;
    }
    void loadsOnlyForFlash()
    {
        QFETCH(QString, body);
        QFETCH(bool, loads);
        server->page("/page.html", "<!DOCTYPE html><html><body>" + body.toStdString() + "</body></html>");
        ShownBrowser shown;
        shown.loadAndWait(QString::fromStdString(server->url("/page.html")));
        if (loads) {
            QTRY_COMPARE_WITH_TIMEOUT(shown.programScript(kPlayerRequested), QVariant(true), 5000);
        } else {
            QTest::qWait(600);
            QCOMPARE(shown.programScript(kPlayerRequested), QVariant(false));
        }
    }

    // The stage shows in its colour by itself, in the page and in a frame of
    // it, and a key press reaches the movie. The player's files never come
    // from the network.
    void stagePlays_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("inGameWindow");
        QTest::newRow("page") << "/stage.html" << false;
        QTest::newRow("iframe") << "/frame.html" << false;
        QTest::newRow("game window") << "/stage.html" << true;
        QTest::newRow("iframe of the game page") << "/frame.html" << true;
    }
    void stagePlays()
    {
        QFETCH(QString, path);
        QFETCH(bool, inGameWindow);
        const QString url = QString::fromStdString(server->url(path.toStdString()));
        ShownBrowser shown;
        std::unique_ptr<TForm2> game;
        WebBrowser *browser = shown.browser;
        if (inGameWindow) {
            game = std::make_unique<TForm2>(TestProfile());
            game->show();
            game->StartGameAtUrl(3, partnerRulesFor(3), url);
            browser = game->WebBrowser1;
            QTRY_VERIFY_WITH_TIMEOUT(browser->ReadyState() == 4 && browser->browserVisible(), 20000);
        } else {
            shown.loadAndWait(url);
        }
        const auto colorAt = [browser](QPoint p) { return browser->view()->grab().toImage().pixelColor(p); };
        QTRY_VERIFY_WITH_TIMEOUT(closeTo(colorAt(kStageCentre), kStageColor), 10000);

        // The movie takes keys once the player has the focus, which a click gives
        // it; on a busy machine that can take a while, so the test tries again.
        QWidget *view = browser->view()->focusProxy();
        const auto pressReachesTheMovie = [&] {
            QTest::mouseClick(view, Qt::LeftButton, {}, kStageCentre);
            QTest::qWait(200);
            QTest::keyClick(view, Qt::Key_K);
            QTest::qWait(300);
            return closeTo(colorAt(kStageCentre), kPressedColor);
        };
        QTRY_VERIFY_WITH_TIMEOUT(pressReachesTheMovie(), 15000);

        for (const auto &request : server->requests())
            QVERIFY2(request.path == "/stage.html" || request.path == "/frame.html" || request.path == "/stage.swf"
                         || request.path == "/favicon.ico",
                     request.path.c_str());
    }

    // A video player's Flash fallback, as its makers built it: the player
    // takes it on and reads its header (compressed, ActionScript 3) as the
    // file says.
    void thirdPartyMovieLoads()
    {
        QFile movie(QStringLiteral(FLASH_CONTENT_DIR "/videojs-swf/dist/video-js.swf"));
        QVERIFY(movie.open(QIODevice::ReadOnly));
        server->page("/video-js.swf", movie.readAll().toStdString(), "application/x-shockwave-flash");
        server->page("/video.html", "<!DOCTYPE html><html><body style='margin:0'><object id='tech'"
                                    " type='application/x-shockwave-flash' data='/video-js.swf' width='480'"
                                    " height='270'></object></body></html>");
        ShownBrowser shown;
        shown.loadAndWait(QString::fromStdString(server->url("/video.html")));
        const QString metadata = QStringLiteral("(() => { const m = document.getElementById('tech').metadata;"
                                                " return m ? [m.swfVersion, m.width, m.height, m.frameRate,"
                                                " m.numFrames, m.uncompressedLength].join(' ') : ''; })()");
        QTRY_COMPARE_WITH_TIMEOUT(ScriptResult(shown.browser, metadata, QWebEngineScript::MainWorld).toString(),
                                  QStringLiteral("12 480 270 60 1 35869"), 30000);
    }

    // A page that only loads the player's script, with no movie to play, is
    // not noted among the player's sites.
    void onlySitesWhereThePlayerRanAreNoted()
    {
        server->page("/loader.html", "<!DOCTYPE html><title>loading</title><script src='"
                                         + flashPlayerBaseUrl().toStdString()
                                         + "ruffle.js' onload=\"document.title = 'loaded'\"></script>");
        ShownBrowser shown;
        shown.loadAndWait(QString::fromStdString(server->url("/loader.html")));
        QTRY_COMPARE_WITH_TIMEOUT(shown.browser->page()->title(), QStringLiteral("loaded"), 10000);
        QVERIFY(
            !readFlashSites(flashSitesFile(TestProfile().profile())).contains(QString::fromStdString(server->url(""))));
    }

    // A site is noted once the player has played a movie in one of its
    // documents; a page that fetches the player's runtime itself, knocks on
    // the program's report address or raises the player's event itself is not.
    void sitesNotedOnceAMoviePlayed_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("notedHost"); // none when empty
        QTest::newRow("movie") << "/stage.html"
                               << "127.0.0.1";
        QTest::newRow("movie in a frame of another site") << "/other-frame.html"
                                                          << "localhost";
        QTest::newRow("runtime fetched") << "/fetch.html"
                                         << "";
        QTest::newRow("report forged") << "/forge.html"
                                       << "";
        QTest::newRow("events forged on an element of the page's") << "/forge-element.html"
                                                                   << "";
        QTest::newRow("events forged on the player's element without a movie") << "/forge-player.html"
                                                                               << "";
    }
    void sitesNotedOnceAMoviePlayed()
    {
        QFETCH(QString, path);
        QFETCH(QString, notedHost);
        ShownBrowser shown;
        shown.loadAndWait(QString::fromStdString(server->url(path.toStdString())));
        if (notedHost.isEmpty())
            QTRY_COMPARE_WITH_TIMEOUT(shown.browser->page()->title(), QStringLiteral("done"), 10000);
        else
            QTRY_VERIFY_WITH_TIMEOUT(noted(notedHost), 15000);
        for (const QString host : {"127.0.0.1", "localhost"})
            QVERIFY2(noted(host) == (host == notedHost), qPrintable(host));
    }

    // However many sites fetch the player's runtime, the site where a movie
    // played stays in the list.
    void runtimeFetchesKeepThePlayedSite()
    {
        server->page("/many.html", manySitesPage(server->port(), kMostFlashSites));
        ShownBrowser shown;
        shown.loadAndWait(QString::fromStdString(server->url("/stage.html")));
        QTRY_VERIFY_WITH_TIMEOUT(noted("127.0.0.1"), 15000);
        shown.browser->Navigate(QString::fromStdString(server->url("/many.html")));
        QTRY_COMPARE_WITH_TIMEOUT(shown.browser->page()->title(), QStringLiteral("done"), 120000);
        QCOMPARE(server->requestsTo("/fetch.html").size(), size_t(kMostFlashSites));
        QVERIFY(noted("127.0.0.1"));
    }

    // Clearing the Flash cache removes the shared objects the player saved
    // for a site, and nothing else the site stored.
    void clearRemovesSharedObjectsOnly_data()
    {
        QTest::addColumn<bool>("throughFlashCacheClean");
        QTest::newRow("player storage clear") << false;
        QTest::newRow("Flash cache clean") << true;
    }
    void clearRemovesSharedObjectsOnly()
    {
        QFETCH(bool, throughFlashCacheClean);
        QWebEngineProfile *profile = TestProfile().profile();
        const QString keys = QStringLiteral("Object.keys(localStorage).sort().join(' ')");
        ShownBrowser shown;
        shown.loadAndWait(QString::fromStdString(server->url("/save.html")));
        // The player keeps a movie's shared object under host/movie path/name.
        QTRY_COMPARE_WITH_TIMEOUT(shown.programScript(keys).toString(),
                                  QStringLiteral("127.0.0.1/lookalike 127.0.0.1/save.swf/save settings"), 10000);
        QVERIFY(readFlashSites(flashSitesFile(profile)).contains(QString::fromStdString(server->url(""))));

        shown.loadAndWait(QStringLiteral("about:blank"));
        const size_t requests = server->requests().size();
        if (throughFlashCacheClean) {
            DeleteFlashCache(TestProfile().profile());
        } else {
            bool done = false;
            clearFlashPlayerStorage(profile, [&] { done = true; });
            QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
        }
        QCOMPARE(server->requests().size(), requests);

        shown.loadAndWait(QString::fromStdString(server->url("/plain.html")));
        QCOMPARE(shown.programScript(keys).toString(), QStringLiteral("127.0.0.1/lookalike settings"));
    }

private:
    // Whether the player's sites hold this host on the test's server.
    bool noted(const QString &host) const
    {
        return readFlashSites(flashSitesFile(TestProfile().profile()))
            .contains(QStringLiteral("http://%1:%2").arg(host).arg(server->port()));
    }

    std::unique_ptr<FixtureServer> server;
};

VELDMOOR_TEST_MAIN(TestFlashPlayer)
#include "tst_flashplayer.moc"
