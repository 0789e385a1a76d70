#include "tests/support/fixtureserver.h"

#include <httplib.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest>
#include <csignal>
#include <mutex>
#include <thread>
#include <unistd.h>

// The real program as a player runs it, as an ordinary user: the engine keeps
// its sandbox on, and every page process runs inside it, under a seccomp
// filter and in namespaces of its own, while the pages still get WebGL, play
// Flash content and hand over to the game window. The program's channel 3
// points at this test's own site, whose pages report what they could do.
// tools/run-tests' sandbox stage runs it as such a user; as root (the rest of
// the suite) it skips, as the program turns the sandbox off for root.
namespace {

constexpr int kWait = 60000;

// Each page draws with WebGL, plays a real third-party movie with the
// program's Flash player, and reports both to the site.
const char *kChecks = R"(
<object id='movie' type='application/x-shockwave-flash' data='/video-js.swf' width='480' height='270'></object>
<script>
function webgl() {
  const gl = document.createElement('canvas').getContext('webgl');
  if (!gl)
    return 'none';
  gl.clearColor(0, 1, 0, 1);
  gl.clear(gl.COLOR_BUFFER_BIT);
  const pixel = new Uint8Array(4);
  gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
  return pixel.join(',');
}
function flash() {
  const m = document.getElementById('movie').metadata;
  return m ? [m.swfVersion, m.width, m.height, m.numFrames, m.uncompressedLength].join(' ') : '';
}
function report(page, then) {
  const started = Date.now();
  const check = setInterval(() => {
    if (!flash() && Date.now() - started < 40000)
      return;
    clearInterval(check);
    const query = new URLSearchParams({page: page, webgl: webgl(), flash: flash() || 'none'});
    fetch('/report?' + query).then(then);
  }, 200);
}
</script>
)";

struct Renderer {
    qint64 pid;
    QString seccomp;
    QString userNamespace;
    QString pidNamespace;
    QString netNamespace;
    QByteArray commandLine;
};

QString statusField(qint64 pid, const QByteArray &name)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(name + ':'))
            return QString::fromLatin1(line.mid(name.size() + 1).trimmed());
    return {};
}

// The namespace's name as the link holds it, such as "user:[4026531837]".
QString nameSpace(qint64 pid, const char *kind)
{
    const QByteArray link = QStringLiteral("/proc/%1/ns/%2").arg(pid).arg(QLatin1String(kind)).toLocal8Bit();
    char target[128];
    const ssize_t size = ::readlink(link.constData(), target, sizeof target);
    return size > 0 ? QString::fromLatin1(target, size) : QString();
}

// The processes descending from a process, from each process's parent in
// /proc/PID/stat (the engine's zygote forks the page processes).
QList<qint64> descendants(qint64 root)
{
    QMultiMap<qint64, qint64> children;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!number || !stat.open(QIODevice::ReadOnly))
            continue;
        // pid (name) state ppid ...: the name may hold spaces and parentheses.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1)
            children.insert(fields[1].toLongLong(), pid);
    }
    QList<qint64> found;
    QList<qint64> next{root};
    while (!next.isEmpty()) {
        const qint64 pid = next.takeFirst();
        for (qint64 child : children.values(pid)) {
            found << child;
            next << child;
        }
    }
    return found;
}

QList<Renderer> renderers(qint64 program)
{
    QList<Renderer> found;
    for (qint64 pid : descendants(program)) {
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!cmdline.open(QIODevice::ReadOnly))
            continue;
        // The engine rewrites its processes' titles: the arguments may come
        // apart by spaces rather than by null bytes.
        const QByteArray commandLine = cmdline.readAll().replace('\0', ' ').trimmed();
        if (!commandLine.split(' ').contains("--type=renderer"))
            continue;
        found << Renderer{pid,
                          statusField(pid, "Seccomp"),
                          nameSpace(pid, "user"),
                          nameSpace(pid, "pid"),
                          nameSpace(pid, "net"),
                          commandLine};
    }
    return found;
}

} // namespace

class TestSandbox : public QObject
{
    Q_OBJECT

    httplib::Server m_site;
    std::thread m_serving;
    mutable std::mutex m_lock;
    QList<QMap<QString, QString>> m_reports;
    QStringList m_requests;
    bool m_handOver = false;

    QTemporaryDir m_home;
    QProcess m_client;
    QByteArray m_clientOutput;

    QList<QMap<QString, QString>> reports() const
    {
        const std::lock_guard lock(m_lock);
        return m_reports;
    }
    QStringList requests() const
    {
        const std::lock_guard lock(m_lock);
        return m_requests;
    }
    int reportsFrom(const QString &page) const
    {
        int count = 0;
        for (const auto &report : reports())
            count += report.value("page") == page;
        return count;
    }
    QMap<QString, QString> reportFrom(const QString &page) const
    {
        for (const auto &report : reports())
            if (report.value("page") == page)
                return report;
        return {};
    }

    void serveSite()
    {
        QFile movie(QStringLiteral(FLASH_CONTENT_DIR "/videojs-swf/dist/video-js.swf"));
        QVERIFY2(movie.open(QIODevice::ReadOnly), qPrintable(movie.fileName()));
        const std::string swf = movie.readAll().toStdString();
        const std::string game = "http://127.0.0.1:" + std::to_string(SITE_PORT) + "/game";
        // The login page reports, then waits for the test to have looked at
        // its page process before it hands over, as a partner's page does.
        const std::string login = std::string("<!DOCTYPE html><title>login</title>") + kChecks
                                  + "<script>report('login', () => setInterval(() => fetch('/handover').then(r => "
                                    "r.text()).then(t => { if (t == 'go') location.href = 'client://loadgame|"
                                  + game + "'; }), 300));</script>";
        const std::string gamePage = std::string("<!DOCTYPE html><title>game</title>") + kChecks
                                     + "<script>report('game', () => {});</script>";
        m_site.set_logger([this](const httplib::Request &request, const httplib::Response &) {
            const std::lock_guard lock(m_lock);
            m_requests << QString::fromStdString(request.method + " " + request.path);
        });
        m_site.Get("/login", [login](const httplib::Request &, httplib::Response &response) {
            response.set_content(login, "text/html");
        });
        m_site.Get("/game", [gamePage](const httplib::Request &, httplib::Response &response) {
            response.set_content(gamePage, "text/html");
        });
        m_site.Get("/video-js.swf", [swf](const httplib::Request &, httplib::Response &response) {
            response.set_content(swf, "application/x-shockwave-flash");
        });
        m_site.Get("/report", [this](const httplib::Request &request, httplib::Response &response) {
            QMap<QString, QString> report;
            for (const auto &[key, value] : request.params)
                report.insert(QString::fromStdString(key), QString::fromStdString(value));
            const std::lock_guard lock(m_lock);
            m_reports << report;
            response.set_content("ok", "text/plain");
        });
        m_site.Get("/handover", [this](const httplib::Request &, httplib::Response &response) {
            const std::lock_guard lock(m_lock);
            response.set_content(m_handOver ? "go" : "wait", "text/plain");
        });
        QVERIFY2(m_site.bind_to_port("127.0.0.1", SITE_PORT),
                 qPrintable(QString("the test's site cannot listen on port %1").arg(SITE_PORT)));
        m_serving = ServeAfterBind(m_site);
    }

    // Every page process of the program runs in the engine's sandbox: a
    // seccomp filter on, and user, process-id and network namespaces other
    // than the program's own. Returns how many there are.
    int checkPageProcesses()
    {
        const qint64 program = m_client.processId();
        const QString userNamespace = nameSpace(program, "user");
        const QString pidNamespace = nameSpace(program, "pid");
        const QString netNamespace = nameSpace(program, "net");
        [&] { QVERIFY(!userNamespace.isEmpty() && !pidNamespace.isEmpty() && !netNamespace.isEmpty()); }();
        const QList<Renderer> found = renderers(program);
        for (const Renderer &renderer : found) {
            const QByteArray which = QByteArray::number(renderer.pid) + ": " + renderer.commandLine.left(300);
            [&] {
                QVERIFY2(!renderer.commandLine.contains("--no-sandbox"), which.constData());
                QVERIFY2(renderer.seccomp == "2", (which + "\nSeccomp: " + renderer.seccomp.toLatin1()).constData());
                QVERIFY2(!renderer.userNamespace.isEmpty() && renderer.userNamespace != userNamespace,
                         (which + "\nuser namespace " + renderer.userNamespace.toLatin1()).constData());
                QVERIFY2(!renderer.pidNamespace.isEmpty() && renderer.pidNamespace != pidNamespace,
                         (which + "\npid namespace " + renderer.pidNamespace.toLatin1()).constData());
                // Nor does it reach the network itself: the program fetches for it.
                QVERIFY2(!renderer.netNamespace.isEmpty() && renderer.netNamespace != netNamespace,
                         (which + "\nnet namespace " + renderer.netNamespace.toLatin1()).constData());
            }();
            if (QTest::currentTestFailed())
                break;
            qInfo("page process %lld: Seccomp %s, %s, %s, %s (the program's: %s, %s, %s)", renderer.pid,
                  qPrintable(renderer.seccomp), qPrintable(renderer.userNamespace), qPrintable(renderer.pidNamespace),
                  qPrintable(renderer.netNamespace), qPrintable(userNamespace), qPrintable(pidNamespace),
                  qPrintable(netNamespace));
        }
        return int(found.size());
    }

    void checkReport(const QString &page)
    {
        const QMap<QString, QString> report = reportFrom(page);
        QCOMPARE(report.value("webgl"), QString("0,255,0,255"));
        // The movie's header as its makers built it: version, size, frames, length.
        QCOMPARE(report.value("flash"), QString("12 480 270 1 35869"));
    }

private slots:
    void initTestCase()
    {
        if (geteuid() == 0)
            QSKIP("needs an ordinary user: as root the program runs the engine without its sandbox "
                  "(tools/run-tests --stages sandbox runs this test as one)");
        QVERIFY2(qEnvironmentVariableIsSet("DISPLAY"), "needs a display: run under tools/with-display");
        QVERIFY(m_home.isValid());
        serveSite();
    }

    void cleanup()
    {
        if (QTest::currentTestFailed())
            qWarning().noquote() << "site requests:\n" + requests().join('\n') << "\nclient output (end):\n"
                                 << QString::fromLocal8Bit(m_clientOutput.right(4000));
    }

    void cleanupTestCase()
    {
        if (m_client.state() != QProcess::NotRunning) {
            m_client.kill();
            m_client.waitForFinished();
        }
        if (m_serving.joinable()) {
            m_site.stop();
            m_serving.join();
        }
    }

    // The program's launcher page, then after the hand-over its game page,
    // each in a sandboxed page process, each with WebGL and Flash.
    void pagesRunSandboxed()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        QVERIFY2(!environment.contains("QTWEBENGINE_DISABLE_SANDBOX"),
                 "the ordinary user's environment turns the engine's sandbox off");
        for (const char *dir : {"data", "cache", "config", "state", "Desktop"})
            QDir(m_home.path()).mkpath(dir);
        environment.insert("HOME", m_home.path());
        environment.insert("XDG_DATA_HOME", m_home.path() + "/data");
        environment.insert("XDG_CACHE_HOME", m_home.path() + "/cache");
        environment.insert("XDG_CONFIG_HOME", m_home.path() + "/config");
        environment.insert("XDG_STATE_HOME", m_home.path() + "/state");
        environment.insert("QT_QPA_PLATFORM", "xcb");
        m_client.setProcessEnvironment(environment);
        m_client.setProcessChannelMode(QProcess::MergedChannels);
        connect(&m_client, &QProcess::readyRead, this, [this] { m_clientOutput += m_client.readAll(); });
        m_client.start(CLIENT_PROGRAM, {});
        QVERIFY2(m_client.waitForStarted(), qPrintable(m_client.errorString()));

        // The launcher's login page.
        QTRY_COMPARE_WITH_TIMEOUT(reportsFrom("login"), 1, kWait);
        checkReport("login");
        QVERIFY(!m_clientOutput.contains("without the engine's sandbox"));
        QVERIFY(checkPageProcesses() >= 1);
        if (QTest::currentTestFailed())
            return;

        // The hand-over to the game window, whose page gets the same.
        {
            const std::lock_guard lock(m_lock);
            m_handOver = true;
        }
        QTRY_COMPARE_WITH_TIMEOUT(reportsFrom("game"), 1, kWait);
        checkReport("game");
        QCOMPARE(requests().filter(QRegularExpression("^GET /game$")).size(), 1);
        QVERIFY(checkPageProcesses() >= 1);
        if (QTest::currentTestFailed())
            return;

        ::kill(pid_t(m_client.processId()), SIGTERM);
        QVERIFY(m_client.waitForFinished(20000));
        QCOMPARE(m_client.exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_client.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TestSandbox)
#include "tst_sandbox.moc"
