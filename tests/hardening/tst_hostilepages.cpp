#include "browser/downloadbar.h"
#include "browser/popupbar.h"
#include "browser/popupwindow.h"
#include "launcher/handovernotice.h"
#include "programwindows.h"
#include "tests/launcher/launcherfixture.h"
#include "tests/support/fixtureserver.h"
#include "tests/support/openerstandin.h"
#include "tests/support/shownwindows.h"
#include "tests/support/testmain.h"

#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMutex>
#include <QNetworkProxy>
#include <QPushButton>
#include <QTimer>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <functional>
#include <httplib.h>
#include <regex>

namespace {

QMutex warningsLock;
QStringList warningsSeen;
QtMessageHandler passOn = nullptr;

void recordWarning(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg) {
        QMutexLocker lock(&warningsLock);
        warningsSeen << message;
    }
    passOn(type, context, message);
}

bool warned(const QString &text)
{
    QMutexLocker lock(&warningsLock);
    return std::any_of(warningsSeen.begin(), warningsSeen.end(), [&](const QString &w) { return w.contains(text); });
}

// A script that sends the page to an address, written so that no quote in
// the address can end the script's string.
QString goTo(const QString &address, int delayMs = 300)
{
    return "<script>setTimeout(()=>{location.href=decodeURIComponent('"
           + QString::fromLatin1(QUrl::toPercentEncoding(address)) + "')}," + QString::number(delayMs) + ")</script>";
}

// A link filling the whole page, for a real click anywhere on it.
QString wholePageLink(const QString &attributes)
{
    return "<style>html,body{margin:0;height:100%}a{display:block;width:100%;height:100%}</style><a " + attributes
           + ">go</a>";
}

// Clicks the middle of the page until the page shows it heard: a page takes
// no input before its first picture, a frame of another process a little later.
bool clickUntil(WebBrowser *browser, const std::function<bool()> &heard)
{
    for (int attempt = 0; attempt < 15; ++attempt) {
        QWidget *surface = browser->view()->focusProxy();
        QTest::mouseClick(surface, Qt::LeftButton, {}, surface->rect().center());
        if (QTest::qWaitFor(heard, 1000))
            return true;
    }
    return false;
}

} // namespace

// Pages, frames and their servers act as an attacker would; the program keeps
// them to the web, and the hand-over to the login page's own site.
class TestHostilePages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        passOn = qInstallMessageHandler(recordWarning);
        // Named sites reach the fixture server as a proxy; loopback addresses
        // are reached directly.
        QNetworkProxy::setApplicationProxy(
            QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", quint16(server.port())));
        // A local page that calls the server if it ever runs.
        QFile evil(evilPath());
        QVERIFY(evil.open(QIODevice::WriteOnly));
        evil.write(QString("<title>evil</title><img src='%1'><script>fetch('%2')</script>")
                       .arg(q(server.url("/ran?img")), q(server.url("/ran?script")))
                       .toUtf8());
        server.page(route("/alive"), "<title>alive</title>alive");
        server.page(route("/clicked"), "");
        server.page(route("/ran"), "");
    }
    void init()
    {
        server.clearRequests();
        opener.forget();
        QMutexLocker lock(&warningsLock);
        warningsSeen.clear();
    }

    // A load-game link or open-mode address of any other scheme starts no
    // game: the launcher keeps its page, the game window loads nothing, and
    // the log names the scheme.
    void handOverOnlyToTheWeb_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("scheme");
        const QString link = "client://loadgame|";
        const QString ran = q(server.url("/ran?"));
        const QString file = QUrl::fromLocalFile(evilPath()).toString();
        QTest::newRow("file") << link + file << "file:";
        QTest::newRow("javascript") << link + "javascript:fetch('" + ran + "js')"
                                    << "javascript:";
        QTest::newRow("data") << link + "data:text/html,<script>fetch('" + ran + "data')</script>"
                              << "data:";
        QTest::newRow("view-source") << link + "view-source:" + file << "view-source:";
        QTest::newRow("engine page") << link + "chrome://gpu"
                                     << "chrome:";
        QTest::newRow("program resource") << link + "qrc:/launcher/background.png"
                                          << "qrc:";
        QTest::newRow("program's bridge") << link + "veldmoor-bridge:/0/1"
                                          << "veldmoor-bridge:";
        QTest::newRow("program's player") << link + "veldmoor-flash://player/ruffle.js"
                                          << "veldmoor-flash:";
        QTest::newRow("does not parse") << link + "http://[::1"
                                        << "does not parse";
    }
    void handOverOnlyToTheWeb()
    {
        QFETCH(QString, address);
        QFETCH(QString, scheme);
        const std::string login = "/login/" + std::to_string(++pages);
        server.page(route(login), ("<title>login</title>" + goTo(address)).toStdString());
        ProgramWindows p;
        p.open(ProgramWindows::Launcher, q(server.url(login)));
        QTRY_VERIFY_WITH_TIMEOUT(warned(scheme), 15000);
        QTest::qWait(1500);
        QVERIFY(!p.launcher.handOver().GameStarted());
        QVERIFY(p.launcher.isVisible());
        QVERIFY(!p.game.isVisible());
        QCOMPARE(p.launcher.WebBrowser1->LocationURL(), q(server.url(login)));
        QCOMPARE(p.game.WebBrowser1->LocationURL(), QString("about:blank"));
        QVERIFY(hits("/ran") == 0);
        // The player reads why nothing happened.
        const auto *notice = p.launcher.findChild<HandOverNotice *>();
        QVERIFY(notice && notice->isVisible());
        QCOMPARE(notice->text(), QString("无法从此页面进入游戏。"));
    }

    // Neither window loads a local file, whoever asks, and pages cannot read
    // the player's files.
    void noLocalFiles_data()
    {
        QTest::addColumn<int>("window");
        QTest::newRow("launcher") << int(ProgramWindows::Launcher);
        QTest::newRow("game window") << int(ProgramWindows::Game);
    }
    void noLocalFiles()
    {
        QFETCH(int, window);
        QVERIFY(!TestProfile().profile()->settings()->testAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls));
        ProgramWindows p;
        const auto which = ProgramWindows::Window(window);
        p.open(which, QUrl::fromLocalFile(evilPath()).toString());
        QTRY_VERIFY_WITH_TIMEOUT(warned("scheme file:"), 15000);
        QTest::qWait(1500);
        QVERIFY(hits("/ran") == 0);
        QVERIFY(!p.browserOf(which)->LocationURL().startsWith("file:"));
        QVERIFY(stillServes(p.browserOf(which), q(server.url("/alive"))));
    }

    // A frame of the login page's own site hands over as the page does; a
    // frame of another site does not, by any path, and nothing the game
    // window sends carries the player's strict cookie of a site the frame is
    // not of. An @ in an address stands for a path of the row's own; a frame
    // page "redirect:" sends the frame on with its server's redirect.
    void framesOfTheSiteOnly_data()
    {
        QTest::addColumn<QString>("top");
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QString>("framePage");
        QTest::addColumn<bool>("click");
        QTest::addColumn<bool>("handsOver");
        const QString partner = "http://www.partner.example/login@";
        const QString passport = "http://passport.partner.example/frame@";
        const QString ads = "http://ads.other.example/frame@";
        const QString postToPartnerGame
            = "<form method=post action='client://loadgame|http://www.partner.example/game'>"
              "<input name=user value=ann></form>"
              "<script>onload=()=>document.forms[0].submit()</script>";
        QTest::newRow("same site, posts") << partner << passport << postToPartnerGame << false << true;
        QTest::newRow("another site, posts") << partner << ads << postToPartnerGame << false << false;
        QTest::newRow("another site, load-game link")
            << partner << ads << goTo("client://loadgame|http://www.partner.example/game") << false << false;
        QTest::newRow("another site, own address with open mode") << partner << ads + "?openmode=1"
                                                                  << "<title>ad</title>" << false << false;
        QTest::newRow("another site, a click sends the top page to open mode")
            << partner << ads
            << wholePageLink("href='#' onclick=\"top.location='http://www.partner.example/game?openmode=1';"
                             "return false\"")
            << true << false;
        QTest::newRow("another site, a clicked link aims a load-game link at the top page")
            << partner << ads << wholePageLink("target=_top href='client://loadgame|http://www.partner.example/game'")
            << true << false;
        QTest::newRow("another site, a click sends the top page to a load-game link")
            << partner << ads
            << wholePageLink("href='#' onclick=\"top.location.href='client://loadgame|http://www.partner.example/game';"
                             "return false\"")
            << true << false;
        QTest::newRow("another site, a click sends the top page to a fake login page")
            << partner << ads
            << wholePageLink("href='#' onclick=\"top.location='http://fake.other.example/login';return false\"") << true
            << false;
        // It announces the address as its own navigation, cancels that in its
        // own listener, then sends the top page there.
        QTest::newRow("another site launders its address through a navigation of its own")
            << partner << ads
            << wholePageLink(
                   "href='#' onclick=\"navigation.addEventListener('navigate', e => e.preventDefault());"
                   "location.href='http://fake.other.example/login';"
                   "setTimeout(() => top.location.href='http://fake.other.example/login', 300);return false\"")
            << true << false;
        // Its first 18 bytes cut off, the address the frame is redirected to
        // would leave a web address of the top page's site.
        QTest::newRow("another site, redirected to the partner's site with the marker inside")
            << "http://www.game.test/login@" << ads
            << "redirect:http://game.test/?http://www.game.test/game&lient://loadgame|" << false << false;
        // The player's strict cookie is on localhost; the login page on 127.0.0.1.
        const QString login = q(server.url("/strict/login@"));
        const QString local = QString("http://localhost:%1").arg(server.port());
        QTest::newRow("localhost under 127.0.0.1, own address with open mode")
            << login << local + "/strict/frame@?openmode=1"
            << "<title>frame</title>" << false << false;
        // A service worker would answer the top page's navigation itself,
        // before any request the client judges.
        QTest::newRow("localhost under 127.0.0.1, its service worker serves its fake login page")
            << login << local + "/sw/frame@"
            << "<script>navigator.serviceWorker.register('/sw/worker.js').then(() => fetch('/sw/registered'))"
               "</script>"
                   + wholePageLink("href='#' onclick=\"top.location.href='" + local + "/sw/fake';return false\"")
            << true << false;
        QTest::newRow("localhost under 127.0.0.1, posts")
            << login << local + "/strict/frame@"
            << "<form method=post action='client://loadgame|" + local
                   + "/strict/steal'><input name=a "
                     "value=1></form><script>onload=()=>document.forms[0].submit()</script>"
            << false << false;
    }
    void framesOfTheSiteOnly()
    {
        QFETCH(QString, top);
        QFETCH(QString, frame);
        QFETCH(QString, framePage);
        QFETCH(bool, click);
        QFETCH(bool, handsOver);
        const QString row = "/" + QString::number(++pages);
        top.replace("@", row);
        frame.replace("@", row);
        serve(top, framedPage(frame));
        serve(frame, framePage);
        server.handle(route("/strict/setcookie"), [](const httplib::Request &, httplib::Response &res) {
            res.set_header("Set-Cookie", "player=strict; SameSite=Strict; Path=/");
            res.set_content("<title>cookie</title>", "text/html");
        });
        server.page("http://www\\.(partner\\.example|game\\.test)/game.*", "<title>game</title>");
        server.page(route("/sw/worker.js"),
                    "self.addEventListener('fetch', e => { if (e.request.url.endsWith('/fake')) e.respondWith("
                    "new Response('<title>fake</title>', {headers: {'Content-Type': 'text/html'}})) });",
                    "text/javascript");
        server.page(route("/sw/registered"), "");
        server.page("http://game\\.test/", "<title>redirected</title>");
        ProgramWindows p;
        // The player logged in on localhost before.
        p.open(ProgramWindows::Launcher, QString("http://localhost:%1/strict/setcookie").arg(server.port()));
        QTRY_COMPARE_WITH_TIMEOUT(p.launcher.WebBrowser1->page()->title(), QString("cookie"), 15000);
        server.clearRequests();
        bool frameUp = false;
        connect(p.launcher.WebBrowser1, &WebBrowser::DocumentComplete, this,
                [&](bool topLevel, const QString &) { frameUp = frameUp || !topLevel; });
        p.open(ProgramWindows::Launcher, top);
        if (handsOver) {
            QTRY_VERIFY_WITH_TIMEOUT(p.game.isVisible(), 15000);
            QTRY_COMPARE_WITH_TIMEOUT(server.requestsTo("http://www.partner.example/game").size(), size_t(1), 15000);
            const auto request = server.requestsTo("http://www.partner.example/game")[0];
            QCOMPARE(q(request.method), QString("POST"));
            QCOMPARE(q(request.body), QString("user=ann"));
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(frameUp || warned("refused"), 15000);
        // Frames that wait for a click get one.
        if (click)
            QVERIFY(warned("refused") || clickUntil(p.launcher.WebBrowser1, [] { return warned("refused"); }));
        QTest::qWait(1500);
        QVERIFY2(!p.launcher.handOver().GameStarted(), "a frame of another site handed over");
        QVERIFY(!p.game.isVisible());
        QCOMPARE(p.game.WebBrowser1->LocationURL(), QString("about:blank"));
        QCOMPARE(p.launcher.WebBrowser1->LocationURL(), top);
        // A refusal of the top page's navigation is said, naming the stranger.
        if (click) {
            QVERIFY(warned("started it") || warned("asked for it"));
            QVERIFY(warned(QUrl(frame).host()));
            const auto *notice = p.launcher.findChild<HandOverNotice *>();
            QVERIFY(notice && notice->isVisible());
        }
        QCOMPARE(hits("/sw/registered"), size_t(0));
        for (const auto &r : server.requests()) {
            QVERIFY2(r.header("Cookie").find("player=strict") == std::string::npos, r.target.c_str());
            for (const char *stranger :
                 {"http://fake.other.example/", "http://www.partner.example/game", "http://www.game.test/game"})
                QVERIFY2(!r.path.starts_with(stranger), r.target.c_str());
        }
    }

    // A click in a stranger's frame gives it nothing later: when the player
    // has clicked the partner's frame since, the stranger's frame still
    // cannot send the top page anywhere, at any time.
    void oldClickGivesStrangersNothing_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("a fake login page") << "http://fake.other.example/login";
        QTest::newRow("its own game in open mode") << "http://fake.other.example/game?openmode=1";
    }
    void oldClickGivesStrangersNothing()
    {
        QFETCH(QString, target);
        const QString row = "/" + QString::number(++pages);
        const QString top = "http://www.partner.example/login" + row;
        const QString ad = "http://ads.other.example/frame" + row;
        const QString passport = "http://passport.partner.example/frame" + row;
        serve(top, "<title>login</title><style>html,body{margin:0;height:100%}iframe{border:0;width:50%;"
                   "height:100%;float:left}</style><iframe src='"
                       + ad + "'></iframe><iframe src='" + passport + "'></iframe>");
        // Once it has been clicked, the ad waits for the player to leave it.
        serve(ad, wholePageLink("href='#' onmousedown=\"fetch('/clicked')\" onclick=\"onblur=()=>"
                                "{top.location.href=decodeURIComponent('"
                                + QString::fromLatin1(QUrl::toPercentEncoding(target)) + "')};return false\""));
        serve(passport, wholePageLink("href='#' onmousedown=\"fetch('/clicked')\" onclick='return false'"));
        server.page("http://fake\\.other\\.example/.*",
                    "<title>fake</title>" + goTo("client://loadgame|http://fake.other.example/game").toStdString());
        server.page("http://(ads\\.other|passport\\.partner)\\.example/clicked", "");
        const auto clicked = [this](const char *frame) {
            return !server.requestsTo(std::string("http://") + frame + ".example/clicked").empty();
        };
        ProgramWindows p;
        bool framesUp = false;
        int frames = 0;
        connect(p.launcher.WebBrowser1, &WebBrowser::DocumentComplete, this, [&](bool topLevel, const QString &) {
            frames += topLevel ? 0 : 1;
            framesUp = frames >= 2;
        });
        p.open(ProgramWindows::Launcher, top);
        QTRY_VERIFY_WITH_TIMEOUT(framesUp && p.launcher.WebBrowser1->ReadyState() == 4, 15000);
        QWidget *surface = p.launcher.WebBrowser1->view()->focusProxy();
        const QPoint adAt(surface->width() / 4, surface->height() / 2);
        const QPoint passportAt(surface->width() * 3 / 4, surface->height() / 2);
        // A frame of another process takes input a little after the page's first picture.
        bool adClicked = false;
        for (int attempt = 0; attempt < 15 && !adClicked; ++attempt) {
            QTest::mouseClick(surface, Qt::LeftButton, {}, adAt);
            adClicked = QTest::qWaitFor([&] { return clicked("ads.other"); }, 1000);
        }
        QVERIFY(adClicked);
        QTest::qWait(1000);
        QTest::mouseClick(surface, Qt::LeftButton, {}, passportAt);
        QTRY_VERIFY_WITH_TIMEOUT(clicked("passport.partner"), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(warned("ads.other.example"), 15000);
        QTest::qWait(1500);
        QVERIFY2(!p.launcher.handOver().GameStarted(), "a stranger's frame handed over");
        QVERIFY(!p.game.isVisible());
        QCOMPARE(p.launcher.WebBrowser1->LocationURL(), top);
        QVERIFY(server.requestsTo("http://fake.other.example/login").empty());
        QVERIFY(server.requestsTo("http://fake.other.example/game").empty());
        QVERIFY(p.launcher.findChild<HandOverNotice *>()->isVisible());
    }

    // Partners keep their login and their game on sites of their own, their
    // login in frames of their site, and post tokens to their game servers:
    // each way hands over, with the request the partner made.
    void partnersHandOver_data()
    {
        QTest::addColumn<QString>("topPage");
        QTest::addColumn<QString>("policy");    // the top page's content policy
        QTest::addColumn<QString>("framePage"); // of passport.platform.example inside the top page
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("body");
        const QString game = "http://s12.game.example/play";
        const QString postToken = "<form method=post action='client://loadgame|" + game
                                  + "'><input name=token value=signed></form>"
                                    "<script>onload=()=>document.forms[0].submit()</script>";
        QTest::newRow("top page, open mode on another site")
            << goTo(game + "?openmode=1") << QString() << QString() << "GET" << QString();
        QTest::newRow("top page refreshes to open mode on another site")
            << "<meta http-equiv=refresh content='0;url=" + game + "?openmode=1'>" << QString() << QString() << "GET"
            << QString();
        QTest::newRow("top page, load-game link to another site")
            << goTo("client://loadgame|" + game) << QString() << QString() << "GET" << QString();
        QTest::newRow("top page posts a token to another site") << postToken << QString() << QString() << "POST"
                                                                << "token=signed";
        // Its game on the top page's own site: only the policy stands in the way.
        QTest::newRow("top page under a content policy")
            << QString(postToken).replace(game, "http://www.platform.example/play")
            << "default-src 'self' 'unsafe-inline'; connect-src 'self'" << QString() << "POST"
            << "token=signed";
        QTest::newRow("frame of the site, a clicked link aims a load-game link at the top page")
            << QString() << QString() << wholePageLink("target=_top href='client://loadgame|" + game + "'") << "GET"
            << QString();
        QTest::newRow("frame of the site, a clicked form aims a load-game link at the top page")
            << QString() << QString()
            << "<style>html,body,form,button{margin:0;width:100%;height:100%}</style>"
               "<form target=_top method=post action='client://loadgame|"
                   + game + "'><input type=hidden name=token value=signed><button>log in</button></form>"
            << "POST"
            << "token=signed";
        // Each way a frame's script sends the top page, on the player's click
        // (another origin may not call the top page's location.assign).
        for (const auto &[how, script] :
             {std::pair("top.location", "top.location='@'"), std::pair("top.location.href", "top.location.href='@'"),
              std::pair("parent.location.href", "parent.location.href='@'"),
              std::pair("window.open to _top", "window.open('@', '_top')"),
              std::pair("top.location.replace", "top.location.replace('@')"),
              std::pair("after a request", "fetch('/alive').then(() => { top.location.href = '@' })")})
            QTest::newRow(qPrintable(QString("frame of the site, a click: %1 to open mode").arg(how)))
                << QString() << QString()
                << wholePageLink("href='#' onclick=\"" + QString(script).replace("@", game + "?openmode=1")
                                 + ";return false\"")
                << "GET" << QString();
        // The partner's server sends the top page on: /hop?code=N&to=ADDRESS.
        const QString hop = "/hop?code=%1&to=";
        const auto hops = [&](std::initializer_list<int> codes) {
            QString to = game + "?openmode=1";
            for (auto code = std::rbegin(codes); code != std::rend(codes); ++code)
                to = hop.arg(*code) + QString::fromLatin1(QUrl::toPercentEncoding(to));
            return to;
        };
        for (const int code : {301, 302, 303, 307})
            QTest::newRow(qPrintable(QString("top page's link, its server's %1 to open mode").arg(code)))
                << goTo(hops({code})) << QString() << QString() << "GET" << QString();
        QTest::newRow("top page's form, its server's 303 to open mode")
            << "<form method=post action='" + hops({303})
                   + "'><input name=user value=ann></form>"
                     "<script>onload=()=>document.forms[0].submit()</script>"
            << QString() << QString() << "GET" << QString();
        QTest::newRow("top page's link, a chain of its server's redirects to open mode")
            << goTo(hops({301, 302, 307})) << QString() << QString() << "GET" << QString();
        QTest::newRow("frame of the site, a click: top.location.href to a load-game link")
            << QString() << QString()
            << wholePageLink("href='#' onclick=\"top.location.href='client://loadgame|" + game + "';return false\"")
            << "GET" << QString();
        QTest::newRow("top page's link, its server's 302 to a load-game link")
            << goTo(hop.arg(302) + QString::fromLatin1(QUrl::toPercentEncoding("client://loadgame|" + game)))
            << QString() << QString() << "GET" << QString();
        // Qt 6.4's engine gives the program no body for a redirected post.
        QTest::newRow("top page's form, its server's 307 to a load-game link")
            << "<form method=post action='" + hop.arg(307)
                   + QString::fromLatin1(QUrl::toPercentEncoding("client://loadgame|" + game))
                   + "'><input name=token value=signed></form><script>onload=()=>document.forms[0].submit()</script>"
            << QString() << QString() << (QT_VERSION >= QT_VERSION_CHECK(6, 7, 0) ? "POST" : "GET")
            << (QT_VERSION >= QT_VERSION_CHECK(6, 7, 0) ? "token=signed" : "");
        QTest::newRow("frame of the site, a click sends the top page through its server's 302")
            << QString() << QString()
            << wholePageLink("href='#' onclick=\"top.location.href='http://www.platform.example" + hops({302})
                             + "';return false\"")
            << "GET" << QString();
    }
    void partnersHandOver()
    {
        QFETCH(QString, topPage);
        QFETCH(QString, policy);
        QFETCH(QString, framePage);
        const QString row = "/" + QString::number(++pages);
        const QString top = "http://www.platform.example/login" + row;
        const QString frame = "http://passport.platform.example/frame" + row;
        serve(top, framePage.isEmpty() ? "<title>login</title>" + topPage : framedPage(frame), policy);
        serve(frame, framePage);
        server.page("http://(s12\\.game\\.example|www\\.platform\\.example)/play.*", "<title>game</title>");
        server.handle("http://www\\.platform\\.example/hop.*", [](const httplib::Request &req, httplib::Response &res) {
            res.set_redirect(req.get_param_value("to"), std::stoi(req.get_param_value("code")));
        });
        ProgramWindows p;
        p.open(ProgramWindows::Launcher, top);
        if (!framePage.isEmpty()) {
            QTRY_VERIFY_WITH_TIMEOUT(p.launcher.WebBrowser1->ReadyState() == 4, 15000);
            QVERIFY(clickUntil(p.launcher.WebBrowser1, [&] { return p.launcher.handOver().GameStarted(); }));
        }
        QTRY_VERIFY_WITH_TIMEOUT(p.game.isVisible(), 15000);
        QVERIFY(!p.launcher.isVisible());
        const auto gameRequests = [this] {
            auto requests = server.requestsTo("http://s12.game.example/play");
            for (const auto &r : server.requestsTo("http://www.platform.example/play"))
                requests.push_back(r);
            return requests;
        };
        // The login page's own request never went out.
        QTest::qWait(1500);
        // Which window sent each, if more than one came.
        const auto sent = [&] {
            QStringList lines;
            for (const auto &r : gameRequests())
                lines << q(r.method + " " + r.target + " from " + r.header("Referer") + " as "
                           + r.header("Sec-Fetch-Dest") + ", " + r.header("Sec-Fetch-Site"));
            return lines.join("; ");
        };
        QTRY_VERIFY2_WITH_TIMEOUT(gameRequests().size() == 1, qPrintable(sent()), 15000);
        const auto request = gameRequests()[0];
        QTEST(q(request.method), "method");
        QTEST(q(request.body), "body");
        QVERIFY(!warned("refused"));
    }

    // A window the launcher opened has no hold on it: its page, of whatever
    // site, cannot send the login page elsewhere. The login page's own
    // windows go the same way.
    void popupsCannotReplaceTheLauncher()
    {
        // Channel 974's login page, and its official site's quick link, are on plain http.
        const QString login = "http://game.partner974.example.org/veldmoor/login.html";
        const QString attack = "<title>site</title><script>"
                               "fetch('http://recharge.other.example/opener?gone=' + (window.opener === null));"
                               "try { window.opener.location = 'http://fake.other.example/login'; } catch (e) { }"
                               "</script>";
        server.page("http://game\\.partner974\\.example\\.org/veldmoor/login\\.html", "<title>login</title>");
        server.page("http://www\\.partner974\\.example\\.org/veldmoor/", attack.toStdString());
        server.page("http://recharge\\.other\\.example/opener", "");
        TForm1 launcher(TestProfile(), 974);
        launcher.show();
        QTRY_VERIFY_WITH_TIMEOUT(
            launcher.WebBrowser1->ReadyState() == 4 && launcher.WebBrowser1->LocationURL() == login, 15000);
        QTest::mouseClick(buttonOf(launcher, LinkColumn::SiteLink), Qt::LeftButton, {}, QPoint(60, 30));
        QTRY_VERIFY_WITH_TIMEOUT(!server.requestsTo("http://recharge.other.example/opener").empty(), 15000);
        QCOMPARE(q(server.requestsTo("http://recharge.other.example/opener")[0].target),
                 QString("http://recharge.other.example/opener?gone=true"));
        QTest::qWait(1500);
        QCOMPARE(launcher.WebBrowser1->LocationURL(), login);
        QVERIFY(server.requestsTo("http://fake.other.example/login").empty());
        for (PopupWindow *popup : ShownWindows<PopupWindow>())
            delete popup;
    }

    // Only the player's click opens a page's windows: the program's own
    // scripts in the page, such as the dressing each new title brings, do not
    // count as one.
    void popupsNeedTheClick()
    {
        server.page(route("/busy"), "<title>busy</title><script>let n = 0; setInterval(() => {"
                                    "document.title = 'busy ' + (++n);"
                                    "for (const end = Date.now() + 40; Date.now() < end;) { }"
                                    "window.open('/alive?' + n); }, 50);</script>");
        ProgramWindows p;
        int opened = 0;
        connect(p.launcher.WebBrowser1, &WebBrowser::popupOpened, this, [&] { ++opened; });
        p.open(ProgramWindows::Launcher, q(server.url("/busy")));
        QTRY_VERIFY_WITH_TIMEOUT(warned("without the player's click"), 15000);
        QTest::qWait(3000);
        QCOMPARE(opened, 0);
        QCOMPARE(TestProfile().openPopups().count(), 0);
    }

    // A recharge button whose page opens its window only after a slow order
    // request, when the click no longer counts: the player is told under the
    // page, and opens the window from there.
    void popupAfterASlowOrderIsOffered()
    {
        server.page(route("/recharge"),
                    ("<title>recharge</title>"
                     + wholePageLink("href='#' onclick=\"setTimeout(() => window.open('/alive?order=1'), 6000);"
                                     "fetch('/clicked');return false\""))
                        .toStdString());
        ProgramWindows p;
        int opened = 0;
        connect(p.launcher.WebBrowser1, &WebBrowser::popupOpened, this, [&] { ++opened; });
        p.open(ProgramWindows::Launcher, q(server.url("/recharge")));
        QVERIFY(QTest::qWaitForWindowExposed(&p.launcher));
        QTRY_VERIFY_WITH_TIMEOUT(p.launcher.WebBrowser1->ReadyState() == 4, 15000);
        QVERIFY(clickUntil(p.launcher.WebBrowser1, [this] { return hits("/clicked") > 0; }));
        QTRY_VERIFY_WITH_TIMEOUT(warned("without the player's click"), 15000);
        QCOMPARE(opened, 0);
        auto *bar = p.launcher.WebBrowser1->findChild<PopupBar *>();
        QVERIFY(bar && bar->isVisible());
        QCOMPARE(bar->findChild<QLabel *>()->text(), QString("已阻止弹出窗口：127.0.0.1"));
        auto *open = bar->findChild<QPushButton *>();
        QCOMPARE(open->text(), QString("打开"));
        QTest::mouseClick(open, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(opened, 1, 15000);
        QVERIFY(!bar->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(hits("/alive") > 0, 15000);
        QCOMPARE(ShownWindows<PopupWindow>().size(), 1);
        for (PopupWindow *popup : ShownWindows<PopupWindow>())
            delete popup;
    }

    // A payment page writes its order form into a blank window of its own and
    // posts it there, on the player's click: the order reaches its server
    // with its body and shows in that window, and a window written without a
    // form shows what was written. The program goes on running.
    void writtenPopupsShow_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<QString>("writing");
        QTest::addColumn<QString>("title");
        // The address in full: a relative one in a written blank page is
        // resolved by the engine's rules for blank pages, not the opener's.
        const QString form = "<form method=post action=" + q(server.url("/order"))
                             + "><input name=amount value=100><input name=item value=gold></form>";
        for (const auto &[window, name] :
             {std::pair(ProgramWindows::Launcher, "launcher"), std::pair(ProgramWindows::Game, "game window")}) {
            QTest::newRow(qPrintable(QString("%1, form by document.write").arg(name)))
                << int(window) << "w.document.write('" + form + "'); w.document.close(); w.document.forms[0].submit();"
                << "order";
            QTest::newRow(qPrintable(QString("%1, form by innerHTML").arg(name)))
                << int(window) << "w.document.body.innerHTML = '" + form + "'; w.document.forms[0].submit();"
                << "order";
            QTest::newRow(qPrintable(QString("%1, plain content").arg(name)))
                << int(window) << "w.document.write('<title>receipt</title><p>Thank you</p>'); w.document.close();"
                << "receipt";
        }
    }
    void writtenPopupsShow()
    {
        QFETCH(int, window);
        QFETCH(QString, writing);
        QFETCH(QString, title);
        const std::string path = "/pay/" + std::to_string(++pages);
        server.page(route(path), ("<title>pay</title>"
                                  // One window, however often the click is tried.
                                  + wholePageLink("href='#' onclick=\"if (!window.w) { w = window.open(''); " + writing
                                                  + " } return false\""))
                                     .toStdString());
        server.page(route("/order"), "<title>order</title>ordered");
        ProgramWindows p;
        const auto which = ProgramWindows::Window(window);
        WebBrowser *browser = p.browserOf(which);
        QList<WebBrowser *> popups;
        connect(browser, &WebBrowser::popupOpened, this, [&](WebBrowser *popup) { popups << popup; });
        p.open(which, q(server.url(path)));
        QVERIFY(QTest::qWaitForWindowExposed(browser->window()));
        QTRY_VERIFY_WITH_TIMEOUT(browser->ReadyState() == 4 && browser->page()->title() == "pay", 15000);
        QVERIFY(clickUntil(browser, [&] { return !popups.isEmpty(); }));
        QTRY_COMPARE_WITH_TIMEOUT(popups[0]->page()->title(), title, 15000);
        QCOMPARE(ShownWindows<PopupWindow>().size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(ShownWindows<PopupWindow>()[0]->windowTitle(), title, 15000);
        const auto orders = requestsTo("/order");
        if (title == "order") {
            QCOMPARE(orders.size(), size_t(1));
            QCOMPARE(q(orders[0].method), QString("POST"));
            QCOMPARE(q(orders[0].body), QString("amount=100&item=gold"));
        } else {
            QVERIFY(orders.empty());
        }
        // Painted and still there some time later, and the opener still serves.
        QTest::qWait(1500);
        QCOMPARE(ShownWindows<PopupWindow>().size(), 1);
        QVERIFY(stillServes(browser, q(server.url("/alive"))));
        for (PopupWindow *popup : ShownWindows<PopupWindow>())
            delete popup;
    }

    // A page's download reaches the player only on the player's click, and
    // then only as a file of the player's Downloads folder under a harmless
    // name. One started without the click (by a stranger's frame long after
    // its load, by a script, by a script's click on a download link) is
    // refused under the page, where the player may still have it.
    // "/dl?name=N" answers with the attachment N.
    void downloadsOnlyOnTheClick_data()
    {
        QTest::addColumn<QString>("topPage");   // of www.partner.example, "frame" for a stranger's frame
        QTest::addColumn<QString>("framePage"); // of ads.other.example
        QTest::addColumn<bool>("click");
        QTest::addColumn<QString>("offered"); // the name the dialog offers, empty for a refusal
        const auto dl
            = [](const QString &name) { return "/dl?name=" + QString::fromLatin1(QUrl::toPercentEncoding(name)); };
        QTest::newRow("a stranger's frame, 1.5 s after its load, no click")
            << "frame" << goTo(dl("../.config/autostart/update.desktop"), 1500) << false << "update.desktop.download";
        QTest::newRow("the partner's script, no click") << goTo(dl("../.bashrc")) << QString() << false << "bashrc";
        QTest::newRow("the partner's script clicks a download link, no click")
            << "<a id=d download='../.profile' href='/file'>x</a><script>setTimeout(() => d.click(), 300)</script>"
            << QString() << false << "profile";
        QTest::newRow("the player clicks the partner's link")
            << wholePageLink("href='" + dl("../.bashrc") + "'") << QString() << true << "bashrc";
        QTest::newRow("the player clicks the partner's download link")
            << wholePageLink("download='../.config/autostart/update.desktop' href='/file'") << QString() << true
            << "update.desktop.download";
        QTest::newRow("the player clicks the stranger's frame")
            << "frame" << wholePageLink("href='" + dl("..\\..\\start.lnk") + "'") << true << "start.lnk.download";
    }
    void downloadsOnlyOnTheClick()
    {
        QFETCH(QString, topPage);
        QFETCH(QString, framePage);
        QFETCH(bool, click);
        QFETCH(QString, offered);
        const QString row = "/" + QString::number(++pages);
        const QString top = "http://www.partner.example/shop" + row;
        const QString frame = "http://ads.other.example/frame" + row;
        serve(top, topPage == "frame" ? framedPage(frame) : "<title>shop</title>" + topPage);
        serve(frame, framePage);
        server.handle("http://(www\\.partner|ads\\.other)\\.example/(dl|file).*",
                      [](const httplib::Request &req, httplib::Response &res) {
                          const std::string name = req.has_param("name") ? req.get_param_value("name") : "file";
                          res.set_header("Content-Disposition", "attachment; filename=\"" + name + "\"");
                          res.set_content("payload", "application/octet-stream");
                      });
        const QString downloads = QDir::home().filePath("Downloads");
        QDir(downloads).removeRecursively();
        // The dialog runs its own loop: it is answered from a timer, once its
        // folder and name are read.
        QString folderShown, nameShown;
        QTimer answer;
        connect(&answer, &QTimer::timeout, this, [&] {
            if (QFileDialog *dialog = ShownWindows<QFileDialog>().value(0)) {
                answer.stop();
                folderShown = dialog->directory().absolutePath();
                nameShown = dialog->findChild<QLineEdit *>("fileNameEdit")->text();
                QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
            }
        });
        answer.start(100);
        ProgramWindows p;
        WebBrowser *browser = p.launcher.WebBrowser1;
        bool frameUp = topPage != "frame";
        connect(browser, &WebBrowser::DocumentComplete, this,
                [&](bool topLevel, const QString &) { frameUp = frameUp || !topLevel; });
        p.open(ProgramWindows::Launcher, top);
        QVERIFY(QTest::qWaitForWindowExposed(&p.launcher));
        QTRY_VERIFY_WITH_TIMEOUT(browser->ReadyState() == 4 && frameUp, 15000);
        const auto asked = [this] {
            const auto requests = server.requests();
            return std::any_of(requests.begin(), requests.end(), [](const FixtureServer::Request &r) {
                return r.path.ends_with("/dl") || r.path.ends_with("/file");
            });
        };
        if (click)
            QVERIFY(clickUntil(browser, asked));
        if (!click) {
            QTRY_VERIFY_WITH_TIMEOUT(warned("started without the player's click"), 15000);
            QVERIFY(warned("www.partner.example"));
            auto *bar = browser->findChild<DownloadBar *>();
            QVERIFY(bar && bar->isVisible());
            const QString host = QUrl(topPage == "frame" ? frame : top).host();
            QCOMPARE(bar->findChild<QLabel *>()->text(), "已阻止下载：" + host);
            QVERIFY2(nameShown.isEmpty(), "a download without the player's click was offered");
            auto *download = bar->findChild<QPushButton *>();
            QCOMPARE(download->text(), QString("下载"));
            QTest::mouseClick(download, Qt::LeftButton);
            QVERIFY(!bar->isVisible());
        }
        QTRY_VERIFY_WITH_TIMEOUT(!nameShown.isEmpty(), 15000);
        QCOMPARE(folderShown, downloads);
        QCOMPARE(nameShown, offered);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(downloads + "/" + offered).size() == 7, 15000);
        QCOMPARE(QDir(downloads).entryList(QDir::Files | QDir::Hidden), QStringList{offered});
        for (const char *outside : {".bashrc", ".profile", ".config/autostart/update.desktop", "start.lnk"})
            QVERIFY2(!QFile::exists(QDir::home().filePath(outside)), outside);
    }

    // Addresses reach the log without their query, whatever they hold.
    void logKeepsQueriesOut()
    {
        server.page("(http://127\\.0\\.0\\.1:[0-9]+)?/p/it's a( |%20)b",
                    "<title>p</title><script>setInterval(() => window.open('/alive'), 100)</script>");
        ProgramWindows p;
        p.open(ProgramWindows::Launcher, q(server.url("/p/it's a b?sid=SECRET")));
        QTRY_VERIFY_WITH_TIMEOUT(warned("without the player's click"), 15000);
        QVERIFY(warned("/p/it's%20a%20b"));
        QVERIFY(!warned("SECRET"));
    }

    // What a page's link, redirect or frame asks of another program goes
    // nowhere: the desktop's opener never hears of it, in either window.
    void pagesOpenNoPrograms_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<QString>("page");
        const QString local = QString("http://localhost:%1").arg(server.port());
        for (const auto &[window, name] :
             {std::pair(ProgramWindows::Launcher, "launcher"), std::pair(ProgramWindows::Game, "game window")}) {
            QTest::newRow(qPrintable(QString("%1, redirect").arg(name)))
                << int(window) << wholePageLink("href='/redirect' onmousedown=\"fetch('/clicked')\"");
            QTest::newRow(qPrintable(QString("%1, new window").arg(name)))
                << int(window)
                << wholePageLink("href='veldmoor-test://blank' target=_blank onmousedown=\"fetch('/clicked')\"");
            QTest::newRow(qPrintable(QString("%1, frame of another site sends the top page").arg(name)))
                << int(window)
                << "<style>html,body,iframe{margin:0;border:0;width:100%;height:100%;display:block}</style>"
                   "<iframe src='"
                       + local + "/topsetter'></iframe>";
        }
    }
    void pagesOpenNoPrograms()
    {
        QFETCH(int, window);
        QFETCH(QString, page);
        const std::string path = "/programs/" + std::to_string(++pages);
        server.page(route(path), ("<title>links</title>" + page).toStdString());
        server.handle(route("/redirect"), [](const httplib::Request &, httplib::Response &res) {
            res.set_redirect("veldmoor-test://redirect");
        });
        server.page(route("/topsetter"), wholePageLink("href='#' onmousedown=\"fetch('/clicked')\" "
                                                       "onclick=\"top.location='veldmoor-test://frame';return false\"")
                                             .toStdString());
        ProgramWindows p;
        const auto which = ProgramWindows::Window(window);
        WebBrowser *browser = p.browserOf(which);
        const bool framed = page.contains("<iframe");
        bool frameUp = false;
        connect(browser, &WebBrowser::DocumentComplete, this, [&](bool topLevel, const QString &url) {
            frameUp = frameUp || (!topLevel && url.endsWith("/topsetter"));
        });
        p.open(which, q(server.url(path)));
        QVERIFY(QTest::qWaitForWindowExposed(browser->window()));
        QTRY_VERIFY_WITH_TIMEOUT(
            browser->ReadyState() == 4 && browser->LocationURL() == q(server.url(path)) && (frameUp || !framed), 15000);
        QVERIFY(clickUntil(browser, [this] { return hits("/clicked") > 0; }));
        QTest::qWait(2500);
        QCOMPARE(opener.opened(), QStringList());
    }

    // The quick link's script runs where the page cannot reach it: a page
    // that replaces window.open does not learn of the click, and the popup
    // shows the channel's own address.
    void quickLinkCannotBeHijacked()
    {
        server.page(route("/hijack"), "<title>hijack</title><script>"
                                      "const fake = () => { fetch('/hijacked'); return null; };"
                                      "window.open = fake; Window.prototype.open = fake;"
                                      "</script>");
        TForm1 launcher(TestProfile(), 3);
        launcher.show();
        QList<WebBrowser *> popups;
        connect(launcher.WebBrowser1, &WebBrowser::popupOpened, this, [&](WebBrowser *b) { popups << b; });
        launcher.WebBrowser1->Navigate(q(server.url("/hijack")));
        QTRY_VERIFY_WITH_TIMEOUT(
            launcher.WebBrowser1->ReadyState() == 4 && launcher.WebBrowser1->page()->title() == "hijack", 15000);
        QTest::mouseClick(buttonOf(launcher, LinkColumn::RechargeLink), Qt::LeftButton, {}, QPoint(60, 30));
        QTRY_COMPARE_WITH_TIMEOUT(popups.size(), 1, 15000);
        QTRY_COMPARE_WITH_TIMEOUT(popups[0]->page()->requestedUrl(), QUrl(address(3, LinkColumn::RechargeLink)), 15000);
        QVERIFY(hits("/hijacked") == 0);
        for (WebBrowser *popup : popups)
            delete popup->window();
    }

private:
    // Serves a page at a named site (through the proxy) or on loopback,
    // with a content policy where one is given.
    void serve(const QString &url, const QString &body, const QString &policy = QString())
    {
        const QUrl address(url);
        const bool direct = address.host() == "127.0.0.1" || address.host() == "localhost";
        const std::string pattern
            = direct ? route(address.path().toStdString())
                     : QString(address.adjusted(QUrl::RemoveQuery).toString()).replace(".", "\\.").toStdString();
        if (body.startsWith("redirect:")) {
            server.handle(pattern, [to = body.mid(9).toStdString()](const httplib::Request &, httplib::Response &res) {
                res.set_redirect(to);
            });
            return;
        }
        server.handle(pattern, [body = body.toStdString(), policy = policy.toStdString()](const httplib::Request &,
                                                                                          httplib::Response &res) {
            if (!policy.empty())
                res.set_header("Content-Security-Policy", policy);
            res.set_content(body, "text/html");
        });
    }
    // A login page that is all one frame.
    static QString framedPage(const QString &frame)
    {
        return "<title>login</title><style>html,body,iframe{margin:0;border:0;width:100%;height:100%;"
               "display:block}</style><iframe src='"
               + frame + "'></iframe>";
    }
    // The proxy hands the server loopback requests with their whole address,
    // and the engine may reach it directly with their path: a pattern for
    // both, and the requests either way.
    std::string route(const std::string &path) const
    {
        return "(http://(127\\.0\\.0\\.1|localhost):" + std::to_string(server.port()) + ")?"
               + std::regex_replace(path, std::regex("\\."), "\\.");
    }
    std::vector<FixtureServer::Request> requestsTo(const std::string &path) const
    {
        const std::string tail = ":" + std::to_string(server.port()) + path;
        std::vector<FixtureServer::Request> found;
        for (const FixtureServer::Request &r : server.requests())
            if (r.path == path || (r.path.size() > tail.size() && r.path.ends_with(tail)))
                found.push_back(r);
        return found;
    }
    size_t hits(const std::string &path) const { return requestsTo(path).size(); }
    QString evilPath() const { return opener.filePath("evil.html"); }

    FixtureServer server;
    // The desktop's URL opener.
    OpenerStandIn opener;
    int pages = 0;
};

VELDMOOR_TEST_MAIN(TestHostilePages)
#include "tst_hostilepages.moc"
