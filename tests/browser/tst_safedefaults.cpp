#include "browser/cookiewrite.h"
#include "browser/downloadbar.h"
#include "browser/engineenvironment.h"
#include "browser/profilefolder.h"
#include "browser/webbrowser.h"
#include "tests/support/fixtureserver.h"
#include "tests/support/scriptresult.h"
#include "tests/support/shownbrowser.h"
#include "tests/support/shownwindows.h"
#include "tests/support/testmain.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <httplib.h>
#include <unistd.h>

namespace {

int freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

// Starts this test program again in child mode, on the same throwaway home.
// With `mounts`, a shell command, the child runs in a mount namespace of its
// own after that command (as root, which may mount).
QProcess *startChild(const QString &function, const QString &home, const QProcessEnvironment &extra = {},
                     const QString &mounts = {})
{
    auto *child = new QProcess;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VELDMOOR_TEST_HOME", home);
    env.insert("VELDMOOR_CHILD", "1");
    for (const QString &key : extra.keys())
        env.insert(key, extra.value(key));
    child->setProcessEnvironment(env);
    // The child's own test log stays out of the pipe the parent reads.
    const QStringList arguments{QCoreApplication::applicationFilePath(), function, "-o", "/dev/null,txt"};
    if (mounts.isEmpty())
        child->start(arguments.first(), arguments.mid(1));
    else
        child->start("unshare", QStringList{"-m", "sh", "-c", mounts + " && exec \"$0\" \"$@\""} + arguments);
    child->waitForStarted();
    return child;
}

QByteArray readUntil(QProcess &child, const QByteArray &marker)
{
    QByteArray out;
    while (!out.contains(marker) && child.waitForReadyRead(60000))
        out += child.readAllStandardOutput();
    return out;
}

// "/set?v=NAME" logs NAME in with a cookie `who` (with `attributes`); "/check" is a plain page.
void serveLoginPages(FixtureServer &server, const std::string &attributes)
{
    server.handle("/set", [attributes](const httplib::Request &req, httplib::Response &res) {
        res.set_header("Set-Cookie", "who=" + req.get_param_value("v") + attributes + "; Path=/");
        res.set_content("set", "text/html");
    });
    server.page("/check", "check");
}

bool isChild()
{
    return !qEnvironmentVariableIsEmpty("VELDMOOR_CHILD");
}

} // namespace

class TestSafeDefaults : public QObject
{
    Q_OBJECT
private slots:
    void engineFlagsFromTheEnvironment_data()
    {
        QTest::addColumn<QString>("flags");
        QTest::addColumn<QString>("kept");
        QTest::newRow("none") << ""
                              << "";
        QTest::newRow("the list's flags kept")
            << "--disable-gpu  --renderer-process-limit=2\t--process-per-site --enable-low-end-device-mode "
               "--num-raster-threads=1"
            << "--disable-gpu --renderer-process-limit=2 --process-per-site --enable-low-end-device-mode "
               "--num-raster-threads=1";
        QTest::newRow("port") << "--remote-debugging-port=9222 --disable-gpu"
                              << "--disable-gpu";
        QTest::newRow("pipe and origins") << "--remote-debugging-pipe --remote-allow-origins=*"
                                          << "";
        QTest::newRow("single dash") << "-remote-debugging-port=9222 -remote-debugging-address=0.0.0.0"
                                     << "";
        QTest::newRow("quoted") << "\"--remote-debugging-port=9222\" '--remote-debugging-port=9223'"
                                << "";
        QTest::newRow("spaced value") << "--remote-debugging-port 9222"
                                      << "";
        QTest::newRow("upper case") << "--REMOTE-DEBUGGING-PORT=9222"
                                    << "";
        QTest::newRow("weakening")
            << "--no-sandbox --disable-web-security --single-process --disable-site-isolation-trials "
               "--ignore-certificate-errors --allow-running-insecure-content --no-zygote "
               "--disable-gpu-sandbox --js-flags=--allow-natives-syntax --user-data-dir=/tmp/x"
            << "";
        QTest::newRow("look-alikes") << "--disable-gpu-sandbox --disable-gpu=1 --renderer-process-limit=1;x "
                                        "--renderer-process-limit= --process-per-site=1 --disable-gpu\"x"
                                     << "";
        QTest::newRow("end of switches") << "--disable-gpu -- --no-sandbox"
                                         << "--disable-gpu";
    }
    void engineFlagsFromTheEnvironment()
    {
        QFETCH(QString, flags);
        QFETCH(QString, kept);
        const EngineFlags allowed = allowedEngineFlags(flags);
        QCOMPARE(allowed.kept.join(' '), kept);
        QCOMPARE(allowed.kept.size() + allowed.dropped.size(),
                 flags.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts).size());
    }

    // The program's engine opens no debugging port, reads across sites and
    // runs pages in processes of their own, whatever the environment says.
    void noWeakeningFromTheEnvironment_data()
    {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("value");
        QTest::newRow("remote debugging variable") << "QTWEBENGINE_REMOTE_DEBUGGING"
                                                   << "127.0.0.1:%1";
        QTest::newRow("port flag") << "QTWEBENGINE_CHROMIUM_FLAGS"
                                   << "--remote-debugging-port=%1";
        QTest::newRow("single dash") << "QTWEBENGINE_CHROMIUM_FLAGS"
                                     << "-remote-debugging-port=%1";
        QTest::newRow("quoted") << "QTWEBENGINE_CHROMIUM_FLAGS"
                                << "\"--remote-debugging-port=%1\"";
    }
    void noWeakeningFromTheEnvironment()
    {
        if (isChild())
            QSKIP("parent only");
        QFETCH(QString, variable);
        QFETCH(QString, value);
        const int port = freePort();
        FixtureServer server;
        server.page("/secret", "secret");
        // A page on one loopback name reading a page of the other, which sends no CORS header.
        server.page("/reader", "<title>pending</title><script>"
                               "fetch('"
                                   + server.url("/secret").replace(0, 16, "http://localhost")
                                   + "')"
                                     ".then(r => r.text()).then(t => document.title = 'read ' + t,"
                                     " () => document.title = 'refused');</script>");
        QTemporaryDir home;
        QProcessEnvironment env;
        env.insert("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --disable-web-security --single-process");
        env.insert(variable, (env.value(variable) + ' ' + value.arg(port)).trimmed());
        std::unique_ptr<QProcess> child(startChild("childLoadsAndWaits", home.path(), env));
        child->write((server.url("/reader") + "\n").c_str());
        const QByteArray out = readUntil(*child, "loaded");
        QVERIFY2(out.contains("title=refused\n"), out.constData());
        const QRegularExpressionMatch renderer = QRegularExpression("renderer=(\\d+)\n").match(QString::fromUtf8(out));
        QVERIFY2(renderer.hasMatch(), out.constData());
        QVERIFY(renderer.captured(1).toLongLong() > 0 && renderer.captured(1).toLongLong() != child->processId());
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, quint16(port));
        QVERIFY(!socket.waitForConnected(1000));
        child->write("quit\n");
        QVERIFY(child->waitForFinished(30000));
    }

    void pagesGetNoDevicesNorNotifications()
    {
        FixtureServer server;
        server.page("/p", "<title>p</title>");
        ShownBrowser s;
        s.load(q(server.url("/p")));
        // Each request settles to "denied" (or an error) rather than waiting for an answer.
        const QString script = R"(
            window.results = {};
            navigator.geolocation.getCurrentPosition(() => results.geo = 'granted', e => results.geo = 'denied');
            Notification.requestPermission().then(p => results.notify = p);
            navigator.mediaDevices.getUserMedia({audio: true}).then(() => results.mic = 'granted', () => results.mic = 'denied');
            navigator.mediaDevices.getUserMedia({video: true}).then(() => results.cam = 'granted', () => results.cam = 'denied');
            navigator.mediaDevices.getDisplayMedia({video: true}).then(() => results.screen = 'granted', () => results.screen = 'denied');
        )";
        s.eval(script);
        QTRY_COMPARE_WITH_TIMEOUT(s.eval("Object.keys(results).length").toInt(), 5, 20000);
        for (const char *key : {"geo", "mic", "cam", "screen"})
            QCOMPARE(s.eval(QString("results.%1").arg(key)).toString(), QString("denied"));
        QCOMPARE(s.eval("results.notify").toString(), QString("denied"));
    }

    void certificateErrorsAreRefused()
    {
        QTemporaryDir dir;
        const QString cert = dir.filePath("cert.pem"), key = dir.filePath("key.pem");
        QCOMPARE(QProcess::execute("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj",
                                               "/CN=127.0.0.1", "-keyout", key, "-out", cert}),
                 0);
        httplib::SSLServer tls(cert.toLocal8Bit().constData(), key.toLocal8Bit().constData());
        std::atomic<int> served = 0;
        tls.Get("/secret", [&](const httplib::Request &, httplib::Response &res) {
            ++served;
            res.set_content("<title>secret</title>", "text/html");
        });
        const int port = tls.bind_to_any_port("127.0.0.1");
        std::thread thread = ServeAfterBind(tls);
        ShownBrowser s;
        bool finished = false, ok = true;
        connect(s.browser->page(), &QWebEnginePage::loadFinished, this, [&](bool success) {
            finished = true;
            ok = success;
        });
        s.browser->Navigate(QString("https://127.0.0.1:%1/secret").arg(port));
        QTRY_VERIFY_WITH_TIMEOUT(finished, 20000);
        QVERIFY(!ok);
        QCOMPARE(served.load(), 0);
        tls.stop();
        thread.join();
    }

    void downloadsWaitForThePlayersChoice()
    {
        FixtureServer server;
        server.handle("/file.bin", [](const httplib::Request &, httplib::Response &res) {
            res.set_header("Content-Disposition", "attachment; filename=\"file.bin\"");
            res.set_content("DATA", "application/octet-stream");
        });
        server.page("/p", "<a id=d href='/file.bin'>get</a>");
        QTemporaryDir target;
        const QString saved = target.filePath("chosen.bin");
        const QString home = QDir::homePath();
        for (const bool choose : {false, true}) {
            ShownBrowser s;
            s.load(q(server.url("/p")));
            // The dialog runs its own loop: answer it from a timer.
            bool asked = false;
            QTimer answer;
            connect(&answer, &QTimer::timeout, this, [&] {
                if (QFileDialog *dialog = ShownWindows<QFileDialog>().value(0)) {
                    asked = true;
                    answer.stop();
                    if (choose) {
                        dialog->findChild<QLineEdit *>("fileNameEdit")->setText(saved);
                        QMetaObject::invokeMethod(dialog, "accept");
                    } else {
                        dialog->reject();
                    }
                }
            });
            answer.start(100);
            // The page's own click is refused: the player asks from the bar.
            s.browser->runScript("document.getElementById('d').click()");
            DownloadBar *bar = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((bar = s.browser->findChild<DownloadBar *>()) && bar->isVisible(), 20000);
            QVERIFY(!asked);
            QTest::mouseClick(bar->findChild<QPushButton *>(), Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(asked, 20000);
            if (choose) {
                QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(saved) && QFileInfo(saved).size() == 4, 20000);
            } else {
                QTest::qWait(1000);
                QVERIFY(!QFile::exists(saved));
            }
        }
        // Nothing lands in the default download folder behind the player's back.
        QVERIFY(!QFile::exists(home + "/Downloads/file.bin"));
    }

    // A page asking for downloads over and over, without the player's click,
    // gets no prompt: the bar under it offers the last, and the program's
    // windows keep working.
    void downloadsWithoutAClickPromptNothing()
    {
        FixtureServer server;
        server.handle("/file.bin", [](const httplib::Request &, httplib::Response &res) {
            res.set_header("Content-Disposition", "attachment; filename=\"file.bin\"");
            res.set_content("DATA", "application/octet-stream");
        });
        server.page("/p", "<title>p</title><script>let n = 0; const t = setInterval(() => {"
                          " const a = document.createElement('a'); a.href = '/file.bin?' + n; a.download = '';"
                          " a.click(); if (++n == 5) { clearInterval(t); document.title = 'done'; } }, 100);"
                          "</script>");
        ShownBrowser s;
        int prompts = 0;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] { prompts += int(ShownWindows<QFileDialog>().size()); });
        watch.start(50);
        s.browser->Navigate(q(server.url("/p")));
        QTRY_VERIFY_WITH_TIMEOUT(s.browser->page()->title() == "done", 30000);
        QTRY_COMPARE_WITH_TIMEOUT(server.requestsTo("/file.bin").size(), size_t(5), 10000);
        QTest::qWait(1000);
        QCOMPARE(prompts, 0);
        auto *bar = s.browser->findChild<DownloadBar *>();
        QVERIFY(bar && bar->isVisible());
        QCOMPARE(bar->findChild<QLabel *>()->text(), QString("已阻止下载：127.0.0.1"));
        QVERIFY(!QApplication::activeModalWidget());
    }

    // The program's bridge answers only its own script world.
    void pagesCannotReachTheBridge()
    {
        FixtureServer server;
        server.page("/p", "<title>p</title>");
        ShownBrowser s;
        s.load(q(server.url("/p")));
        s.before.clear();
        const QString fake = R"(
            (function () {
                const report = encodeURIComponent(JSON.stringify({kind: 'navigate', url: 'client://loadgame|http://evil/', top: true}));
                const out = [];
                for (const path of ['veldmoor-bridge:/x/1?d=', 'veldmoor-bridge:/00000000000000000000000000000000/1?d=']) {
                    try {
                        const x = new XMLHttpRequest();
                        x.open('GET', path + report, false);
                        x.send();
                        out.push(x.status);
                    } catch (e) { out.push('error'); }
                }
                return out.join(',');
            })()
        )";
        const QString answer = s.eval(fake).toString();
        QVERIFY2(!answer.contains("200"), qPrintable(answer));
        QTest::qWait(300);
        QVERIFY(s.before.isEmpty());
    }

    // Pages, their frames and the windows they open get nothing of the
    // program's own resources, with which a page could pose as the launcher.
    void pagesCannotLoadProgramResources_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("picture") << "/picture";
        QTest::newRow("fetch") << "/fetch";
        QTest::newRow("picture in a frame") << "/frame";
        QTest::newRow("picture in a popup") << "/popup";
    }
    void pagesCannotLoadProgramResources()
    {
        QFETCH(QString, path);
        // The launcher's background, there as it is in the program.
        Q_INIT_RESOURCE(launcher);
        QVERIFY(QFile::exists(":/launcher/background.png"));
        FixtureServer server;
        // Each page says what it got in the title of the page it came from; a
        // popup, which has no hold on its opener, in its own.
        const std::string report = "<script>function report(t) { (opener || parent).document.title = t; }</script>";
        server.page("/picture",
                    report
                        + "<img src='qrc:/launcher/background.png'"
                          " onload='report(\"shown \" + this.naturalWidth)' onerror='report(\"refused\")'>");
        server.page("/fetch", report
                                  + "<script>fetch('qrc:/launcher/background.png').then(r => r.blob())"
                                    ".then(b => report('shown ' + b.size), () => report('refused'));</script>");
        server.page("/frame", "<title>waiting</title><iframe src='/picture'></iframe>");
        server.page("/popup", "<title>waiting</title>");
        ShownBrowser s;
        QPointer<WebBrowser> popup;
        connect(s.browser, &WebBrowser::popupOpened, this, [&](WebBrowser *p) { popup = p; });
        s.load(q(server.url(path.toStdString())));
        if (path == "/popup")
            s.browser->openProgramWindow(QUrl(q(server.url("/picture"))), "window.open('/picture')");
        const auto title = [&] {
            const WebBrowser *reporter = path == "/popup" ? popup.data() : s.browser;
            return reporter ? reporter->page()->title() : QString();
        };
        QTRY_VERIFY_WITH_TIMEOUT(title().contains(QRegularExpression("^(shown|refused)")), 20000);
        QCOMPARE(title(), QString("refused"));
    }

    void profileFolderNames()
    {
        QCOMPARE(profileFolderName(1), QString("profile"));
        QCOMPARE(profileFolderName(2), QString("profile-2"));
        QTemporaryDir dir;
        ProfileFolder first = claimProfileFolder(dir.path(), 2);
        ProfileFolder second = claimProfileFolder(dir.path(), 2);
        ProfileFolder third = claimProfileFolder(dir.path(), 2);
        QCOMPARE(first.name, QString("profile"));
        QCOMPARE(second.name, QString("profile-2"));
        QVERIFY(third.name.isEmpty());
        first.lock.reset();
        QCOMPARE(claimProfileFolder(dir.path(), 2).name, QString("profile"));
    }

    // Two copies at once keep their own cookies; the first copy's remembered login is
    // there for the next start.
    void twoCopiesKeepTheirOwnProfiles()
    {
        if (isChild())
            QSKIP("parent only");
        FixtureServer server;
        serveLoginPages(server, "; Max-Age=3600");
        QTemporaryDir home;
        auto run = [&](const std::string &path) {
            QProcess *child = startChild("childLoadsAndWaits", home.path());
            child->write((server.url(path) + "\n").c_str());
            return child;
        };
        std::unique_ptr<QProcess> first(run("/set?v=first"));
        const QByteArray firstOut = readUntil(*first, "loaded");
        std::unique_ptr<QProcess> second(run("/set?v=second"));
        const QByteArray secondOut = readUntil(*second, "loaded");
        QVERIFY2(firstOut.contains("folder=profile\n"), firstOut.constData());
        QVERIFY2(secondOut.contains("folder=profile-2\n"), secondOut.constData());
        for (auto *child : {first.get(), second.get()}) {
            child->write("quit\n");
            QVERIFY(child->waitForFinished(30000));
            QCOMPARE(child->exitCode(), 0);
        }
        std::unique_ptr<QProcess> again(run("/check"));
        QVERIFY(readUntil(*again, "loaded").contains("loaded"));
        again->write("quit\n");
        QVERIFY(again->waitForFinished(30000));
        QCOMPARE(q(server.requestsTo("/check").at(0).header("Cookie")), QString("who=first"));
    }

    void brokenDatabases_data()
    {
        const auto header = [](int pageSize, quint32 pages, bool countValid) {
            QByteArray head("SQLite format 3\0", 16);
            head.resize(100, '\0');
            head[16] = char(pageSize >> 8);
            head[17] = char(pageSize & 0xff);
            for (const auto &[at, value] :
                 {std::pair(24, 7u), std::pair(28, pages), std::pair(92, countValid ? 7u : 6u)})
                for (int i = 0; i < 4; ++i)
                    head[at + i] = char(value >> (24 - 8 * i));
            return head;
        };
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("broken");
        QTest::newRow("empty file: a new database") << QByteArray() << qint64(0) << false;
        QTest::newRow("random bytes") << QByteArray(100, '\x5a') << qint64(65536) << true;
        QTest::newRow("shorter than a header") << QByteArray("SQLite format 3") << qint64(15) << true;
        QTest::newRow("whole") << header(4096, 5, true) << qint64(20480) << false;
        QTest::newRow("grown past its count") << header(4096, 5, true) << qint64(24576) << false;
        QTest::newRow("truncated") << header(4096, 5, true) << qint64(10240) << true;
        QTest::newRow("count not kept") << header(4096, 5, false) << qint64(4096) << false;
        QTest::newRow("page size 65536") << header(1, 2, true) << qint64(131072) << false;
        QTest::newRow("page size not a power of two") << header(1000, 1, true) << qint64(1000) << true;
    }
    void brokenDatabases()
    {
        QFETCH(QByteArray, head);
        QFETCH(qint64, size);
        QFETCH(bool, broken);
        QCOMPARE(isBrokenDatabase(head, size), broken);
    }

    // At exit the program waits for the engine's last cookie write only when
    // a change may not be on disk yet.
    void cookieWritePending_data()
    {
        QTest::addColumn<int>("changedAgo"); // ms; -1: no change heard of
        QTest::addColumn<int>("writtenAgo"); // ms; -1: never written
        QTest::addColumn<bool>("pending");
        QTest::newRow("no change") << -1 << 5000 << false;
        QTest::newRow("no change, never written") << -1 << -1 << false;
        QTest::newRow("change after the last write") << 100 << 5000 << true;
        QTest::newRow("change, never written") << 100 << -1 << true;
        QTest::newRow("written after the change") << 5000 << 100 << false;
        QTest::newRow("written in the same instant") << 100 << 100 << false;
        QTest::newRow("change long enough ago to be written on its own") << 40000 << 90000 << false;
        QTest::newRow("change just inside the engine's interval") << 31000 << 90000 << true;
    }
    void cookieWritePending()
    {
        QFETCH(int, changedAgo);
        QFETCH(int, writtenAgo);
        QFETCH(bool, pending);
        const QDateTime now = QDateTime::currentDateTime();
        const auto ago = [&](int ms) { return ms < 0 ? QDateTime() : now.addMSecs(-ms); };
        QCOMPARE(cookieWriteMayBePending(ago(changedAgo), ago(writtenAgo), now), pending);
    }

    void folderWriteProblems()
    {
        QTemporaryDir dir;
        QCOMPARE(folderWriteProblem(dir.filePath("profile")), QString());
        QVERIFY(QDir(dir.filePath("profile")).entryList(QDir::Files | QDir::Hidden).isEmpty());
        QFile file(dir.filePath("file"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(!folderWriteProblem(dir.filePath("file/profile")).isEmpty());
    }

    // A damaged profile: the program still starts on the player's profile,
    // loads and plays; it never deletes what it can read; what it cannot save
    // it says once on standard error.
    void damagedProfileStillPlays_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<bool>("cookieRead"); // the earlier login reaches the server
        QTest::addColumn<bool>("saves");      // the new login is there at the next start
        QTest::newRow("lock of a killed copy") << "killed" << true << true;
        QTest::newRow("random cookie database") << "random" << false << true;
        QTest::newRow("truncated cookie database") << "truncated" << false << true;
        QTest::newRow("profile folder read-only") << "read-only profile" << true << false;
        QTest::newRow("cache folder read-only") << "read-only cache" << true << true;
        QTest::newRow("disk full") << "full" << true << false;
    }
    void damagedProfileStillPlays()
    {
        if (isChild())
            QSKIP("parent only");
        QFETCH(QString, damage);
        QFETCH(bool, cookieRead);
        QFETCH(bool, saves);
        const bool root = geteuid() == 0;
        if (damage == "full" && !root)
            QSKIP("a full disk needs a small file system, which only root can mount here");
        FixtureServer server;
        serveLoginPages(server, "; Max-Age=3600");
        QTemporaryDir home;
        const QString profile = home.filePath("data/veldmoor/profile");
        const QString cache = home.filePath("cache/veldmoor/profile");
        const auto run = [&](const std::string &path, const QString &mounts = {}) {
            std::unique_ptr<QProcess> child(startChild("childLoadsAndWaits", home.path(), {}, mounts));
            child->write((server.url(path) + "\n").c_str());
            const QByteArray out = readUntil(*child, "loaded");
            return std::pair(std::move(child), out);
        };
        const auto quit = [](QProcess &child) {
            child.write("quit\n");
            return child.waitForFinished(30000) && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
        };
        {
            auto [first, out] = run("/set?v=kept");
            QVERIFY(out.contains("loaded"));
            QVERIFY(quit(*first));
        }
        QVERIFY(QFile::exists(profile + "/Cookies"));

        QString mounts;
        const auto readOnly = [&](const QString &folder) {
            if (root)
                mounts = QString("mount --bind '%1' '%1' && mount -o remount,bind,ro '%1'").arg(folder);
            else
                QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        };
        if (damage == "killed") {
            auto [killed, out] = run("/check");
            QVERIFY(out.contains("loaded"));
            killed->kill();
            QVERIFY(killed->waitForFinished(30000));
        } else if (damage == "random" || damage == "truncated") {
            QFile cookies(profile + "/Cookies");
            if (damage == "random") {
                QVERIFY(cookies.open(QIODevice::WriteOnly));
                QByteArray noise(64 * 1024, '\0');
                for (char &c : noise)
                    c = char(QRandomGenerator::global()->generate());
                cookies.write(noise);
            } else {
                QVERIFY(cookies.resize(cookies.size() / 2));
            }
        } else if (damage == "read-only profile") {
            readOnly(profile);
        } else if (damage == "read-only cache") {
            readOnly(cache);
        } else if (damage == "full") {
            // A small file system holding the profile, filled to the last block.
            mounts = QString("mount -t tmpfs -o size=2m tmpfs '%1' && cp -a '%2/.' '%1' && mount --bind '%1' '%2' "
                             "&& (dd if=/dev/zero of='%1/filler' bs=4k 2>/dev/null; true)")
                         .arg(home.filePath("small"), profile);
            QVERIFY(QDir().mkpath(home.filePath("small")));
        }
        if (QTest::currentTestFailed())
            return;

        {
            server.clearRequests();
            auto [damaged, out] = run("/set?v=new", mounts);
            QVERIFY2(out.contains("folder=profile\n") && out.contains("loaded"), out.constData());
            QCOMPARE(q(server.requestsTo("/set").at(0).header("Cookie")), cookieRead ? QString("who=kept") : QString());
            QVERIFY(quit(*damaged));
            const QString errors = QString::fromLocal8Bit(damaged->readAllStandardError());
            const bool unwritable = damage.startsWith("read-only") || damage == "full";
            QCOMPARE(errors.count("Veldmoor: cannot save in"), unwritable ? 1 : 0);
            QCOMPARE(errors.count("Veldmoor: the saved logins could not be read"), cookieRead ? 0 : 1);
        }
        // What could not be read is kept aside, not deleted.
        QCOMPARE(QDir(profile).entryList({"Cookies.broken-*"}).filter(QRegularExpression("\\d$")).size(),
                 cookieRead ? 0 : 1);
        if (!root)
            QVERIFY(QFile::setPermissions(damage.endsWith("cache") ? cache : profile,
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        server.clearRequests();
        auto [again, out] = run("/check");
        QVERIFY(out.contains("loaded"));
        QVERIFY(quit(*again));
        QCOMPARE(q(server.requestsTo("/check").at(0).header("Cookie")),
                 saves ? QString("who=new") : QString("who=kept"));
    }

    // Child mode: loads the address on the first line of standard input (or a
    // blank page), prints the profile folder and "loaded", then waits for "quit".
    void childLoadsAndWaits()
    {
        if (!isChild())
            QSKIP("runs as a child process");
        QFile in;
        in.open(stdin, QIODevice::ReadOnly);
        QFile out;
        out.open(stdout, QIODevice::WriteOnly);
        const QString url = QString::fromUtf8(in.readLine()).trimmed();
        ShownBrowser s;
        s.load(url);
        // A page still at work says so in its title.
        (void)QTest::qWaitFor([&] { return s.browser->page()->title() != "pending"; }, 20000);
        out.write(QString("folder=%1\ntitle=%2\nrenderer=%3\nloaded\n")
                      .arg(TestProfile().folderName(), s.browser->page()->title())
                      .arg(s.browser->page()->renderProcessPid())
                      .toUtf8());
        out.flush();
        while (!in.readLine().startsWith("quit"))
            QTest::qWait(50);
    }
};

VELDMOOR_TEST_MAIN(TestSafeDefaults)
#include "tst_safedefaults.moc"
