#include "browser/engineenvironment.h"
#include "browser/profilefolder.h"
#include "browser/webbrowser.h"
#include "tests/support/fixtureserver.h"
#include "tests/support/scriptresult.h"
#include "tests/support/testmain.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <httplib.h>

namespace {

QString q(const std::string &s)
{
    return QString::fromStdString(s);
}

struct Shown {
    QWidget window;
    WebBrowser *browser = new WebBrowser(&window);
    QList<NavigationRequest> before;
    Shown()
    {
        window.resize(400, 300);
        browser->resize(400, 300);
        window.show();
        QObject::connect(browser, &WebBrowser::BeforeNavigate2, &window, [this](NavigationRequest &r) { before << r; });
    }
    void load(const QString &url)
    {
        browser->Navigate(url);
        QTRY_VERIFY_WITH_TIMEOUT(browser->ReadyState() == 4, 20000);
    }
    QVariant eval(const QString &script) { return ScriptResult(browser, script, QWebEngineScript::MainWorld); }
};

int freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

// Starts this test program again in child mode, on the same throwaway home.
QProcess *startChild(const QString &function, const QString &home, const QProcessEnvironment &extra = {})
{
    auto *child = new QProcess;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VELDMOOR_TEST_HOME", home);
    env.insert("VELDMOOR_CHILD", "1");
    for (const QString &key : extra.keys())
        env.insert(key, extra.value(key));
    child->setProcessEnvironment(env);
    // The child's own test log stays out of the pipe the parent reads.
    child->start(QCoreApplication::applicationFilePath(), {function, "-o", "/dev/null,txt"});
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

bool isChild()
{
    return !qEnvironmentVariableIsEmpty("VELDMOOR_CHILD");
}

} // namespace

class TestSafeDefaults : public QObject
{
    Q_OBJECT
private slots:
    void remoteDebuggingFlagsAreDropped_data()
    {
        QTest::addColumn<QString>("flags");
        QTest::addColumn<QString>("kept");
        QTest::newRow("none") << "" << "";
        QTest::newRow("other flags kept") << "--disable-gpu --foo=1" << "--disable-gpu --foo=1";
        QTest::newRow("port") << "--remote-debugging-port=9222 --disable-gpu" << "--disable-gpu";
        QTest::newRow("pipe and origins") << "--remote-debugging-pipe --remote-allow-origins=*" << "";
    }
    void remoteDebuggingFlagsAreDropped()
    {
        QFETCH(QString, flags);
        QFETCH(QString, kept);
        QCOMPARE(WithoutRemoteDebugging(flags), kept);
    }

    // The engine opens no debugging port even when the environment asks for one.
    void noRemoteDebuggingPort()
    {
        if (isChild())
            QSKIP("parent only");
        const int port = freePort();
        QTemporaryDir home;
        QProcessEnvironment env;
        env.insert("QTWEBENGINE_REMOTE_DEBUGGING", QString("127.0.0.1:%1").arg(port));
        env.insert("QTWEBENGINE_CHROMIUM_FLAGS", QString("--disable-gpu --remote-debugging-port=%1").arg(port));
        std::unique_ptr<QProcess> child(startChild("childLoadsAndWaits", home.path(), env));
        child->write("about:blank\n");
        QVERIFY(readUntil(*child, "loaded").contains("loaded"));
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
        Shown s;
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
        Shown s;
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
            Shown s;
            s.load(q(server.url("/p")));
            // The dialog runs its own loop: answer it from a timer.
            bool asked = false;
            QTimer answer;
            connect(&answer, &QTimer::timeout, this, [&] {
                if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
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
            s.browser->RunScript("document.getElementById('d').click()");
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

    // The program's bridge answers only its own script world.
    void pagesCannotReachTheBridge()
    {
        FixtureServer server;
        server.page("/p", "<title>p</title>");
        Shown s;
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

    void profileFolderNames()
    {
        QCOMPARE(ProfileFolderName(1), QString("profile"));
        QCOMPARE(ProfileFolderName(2), QString("profile-2"));
        QTemporaryDir dir;
        ProfileFolder first = ClaimProfileFolder(dir.path(), 2);
        ProfileFolder second = ClaimProfileFolder(dir.path(), 2);
        ProfileFolder third = ClaimProfileFolder(dir.path(), 2);
        QCOMPARE(first.name, QString("profile"));
        QCOMPARE(second.name, QString("profile-2"));
        QVERIFY(third.name.isEmpty());
        first.lock.reset();
        QCOMPARE(ClaimProfileFolder(dir.path(), 2).name, QString("profile"));
    }

    // Two copies at once keep their own cookies; the first copy's login is
    // there for the next start.
    void twoCopiesKeepTheirOwnProfiles()
    {
        if (isChild())
            QSKIP("parent only");
        FixtureServer server;
        server.handle("/set", [](const httplib::Request &req, httplib::Response &res) {
            res.set_header("Set-Cookie", "who=" + req.get_param_value("v") + "; Path=/");
            res.set_content("set", "text/html");
        });
        server.page("/check", "check");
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
        Shown s;
        s.load(url);
        out.write(("folder=" + BrowserProfile::instance()->folderName() + "\nloaded\n").toUtf8());
        out.flush();
        while (!in.readLine().startsWith("quit"))
            QTest::qWait(50);
    }
};

VELDMOOR_TEST_MAIN(TestSafeDefaults)
#include "tst_safedefaults.moc"
