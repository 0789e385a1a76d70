#include "platform/graphicsdevice.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The whole program as a player meets it: the real client, built with its
// channel pointing at the demo partner site, driven by real key presses and
// clicks (xdotool) on the display the test command gives, with a window
// manager and a tray host. The site's request log is what the test asserts on.
//
// With VELDMOOR_E2E_SHOTS set to a folder, the test also saves screenshots of
// the launcher and the game window there (the README's pictures).
class TestEndToEnd : public QObject
{
    Q_OBJECT

    struct Window {
        QString id;
        QString name;
        QRect geometry;
    };

    static constexpr int kWait = 45000;
    static constexpr const char *kPlayer = "Moor Walker";

    QTemporaryDir m_home;
    QProcess m_site;
    QProcess m_client;
    QStringList m_log;
    QByteArray m_clientOutput;
    QString m_launcher;
    QString m_game;

    // ---- the demo site's request log

    qsizetype mark() const { return m_log.size(); }

    bool logged(qsizetype since, const QString &pattern) const
    {
        const QRegularExpression line(QRegularExpression::anchoredPattern(pattern));
        for (qsizetype i = since; i < m_log.size(); ++i)
            if (line.match(m_log[i]).hasMatch())
                return true;
        return false;
    }

    // ---- the display, through xdotool

    static QString xdotool(const QStringList &arguments)
    {
        QProcess tool;
        tool.start(QStringLiteral("xdotool"), arguments);
        if (!tool.waitForFinished(20000))
            return {};
        return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
    }

    std::optional<Window> describe(const QString &id) const
    {
        const QString shell = xdotool({"getwindowgeometry", "--shell", id});
        QRect geometry;
        for (const QString &line : shell.split('\n')) {
            const QString value = line.section('=', 1);
            if (line.startsWith("X="))
                geometry.moveLeft(value.toInt());
            else if (line.startsWith("Y="))
                geometry.moveTop(value.toInt());
            else if (line.startsWith("WIDTH="))
                geometry.setWidth(value.toInt());
            else if (line.startsWith("HEIGHT="))
                geometry.setHeight(value.toInt());
        }
        if (geometry.isEmpty())
            return std::nullopt;
        return Window{id, xdotool({"getwindowname", id}), geometry};
    }

    QRect geometryOf(const QString &id) const { return describe(id).value_or(Window{}).geometry; }

    // The client's windows that are on the screen now.
    QList<Window> visibleWindows() const
    {
        QList<Window> windows;
        const QString ids = xdotool({"search", "--onlyvisible", "--pid", QString::number(m_client.processId())});
        for (const QString &id : ids.split('\n', Qt::SkipEmptyParts))
            if (const auto window = describe(id))
                windows << *window;
        return windows;
    }

    std::optional<Window> visible(const std::function<bool(const Window &)> &which) const
    {
        for (const Window &window : visibleWindows())
            if (which(window))
                return window;
        return std::nullopt;
    }

    // Waits on the display's state, which may still change while it is read.
    static bool waitUntil(const std::function<bool()> &done)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done()) {
            if (clock.elapsed() > kWait)
                return false;
            QTest::qWait(100);
        }
        return true;
    }

    std::optional<Window> waitForWindow(const std::function<bool(const Window &)> &which) const
    {
        std::optional<Window> found;
        waitUntil([&] { return (found = visible(which)).has_value(); });
        return found;
    }

    bool isVisible(const QString &id) const
    {
        return visible([&](const Window &w) { return w.id == id; }).has_value();
    }

    // A window gone from the screen stays gone; a search may miss a window
    // for a moment while the client's other windows come and go.
    bool waitUntilGone(const QString &id) const
    {
        int absent = 0;
        return waitUntil([&] { return (absent = isVisible(id) ? 0 : absent + 1) >= 3; });
    }

    static void click(const QString &window, QPoint at)
    {
        xdotool({"mousemove", "--sync", "--window", window, QString::number(at.x()), QString::number(at.y())});
        xdotool({"click", "1"});
    }

    static void activate(const QString &window) { xdotool({"windowactivate", "--sync", window}); }

    static void key(const QString &name) { xdotool({"key", "--clearmodifiers", name}); }

    // Repeats an input every few seconds until the program shows it took it:
    // a page may still be loading when the first one comes.
    bool retryUntil(const std::function<void()> &input, const std::function<bool()> &done)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < kWait) {
            input();
            for (int i = 0; i < 30 && !done(); ++i)
                QTest::qWait(100);
            if (done())
                return true;
        }
        return false;
    }

    void snapshot(const QString &name, const QString &window) const
    {
        const QString folder = qEnvironmentVariable("VELDMOOR_E2E_SHOTS");
        if (folder.isEmpty())
            return;
        QTest::qWait(1500); // the page's animation and the title's first paint
        const QRect area = geometryOf(window);
        QProcess::execute(QStringLiteral("import"),
                          {"-window", "root", "-crop",
                           QString("%1x%2+%3+%4").arg(area.width()).arg(area.height()).arg(area.x()).arg(area.y()),
                           "+repage", QDir(folder).absoluteFilePath(name + ".png")});
    }

    static void prepareHome(const QString &home)
    {
        for (const char *dir : {"data", "cache", "config", "Desktop"})
            QDir(home).mkpath(dir);
    }

    void startClient() { startClient(m_home.path()); }

    void startClient(const QString &home)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", home);
        environment.insert("XDG_DATA_HOME", home + "/data");
        environment.insert("XDG_CACHE_HOME", home + "/cache");
        environment.insert("XDG_CONFIG_HOME", home + "/config");
        // The log goes to the default state folder, under the home.
        environment.remove("XDG_STATE_HOME");
        environment.insert("QT_QPA_PLATFORM", "xcb");
        // The program turns the engine's sandbox off itself when run as root,
        // which CI does, and keeps it on for an ordinary user.
        environment.remove("QTWEBENGINE_DISABLE_SANDBOX");
        m_client.setProcessEnvironment(environment);
        m_client.setProcessChannelMode(QProcess::MergedChannels);
        m_clientOutput.clear();
        m_client.start(CLIENT_PROGRAM, {});
        QVERIFY2(m_client.waitForStarted(), qPrintable(m_client.errorString()));
    }

    // Starts the program on a fresh home of its own and waits until its
    // launcher takes input.
    void startOnHomeOfItsOwn(const QString &home)
    {
        prepareHome(home);
        const qsizetype since = mark();
        startClient(home);
        QTRY_VERIFY_WITH_TIMEOUT(logged(since, "GET /favicon.ico .*"), kWait);
        const std::optional<Window> launcher = waitForWindow([](const Window &w) { return w.name == "Veldmoor"; });
        QVERIFY(launcher);
        m_launcher = launcher->id;
    }

    // Name and password typed into the login page, Enter logs in; "remember
    // me" is checked unless the player unticks it.
    void logIn(const QString &player, bool remember = true)
    {
        QVERIFY(!m_launcher.isEmpty());
        activate(m_launcher);
        const qsizetype since = mark();
        // A click on the page's empty top left, then Tab into the name field.
        click(m_launcher, QPoint(370 + 30, 195 + 20));
        key("Tab");
        xdotool({"type", "--delay", "40", player});
        key("Tab");
        xdotool({"type", "--delay", "40", "ember-42"});
        if (!remember) {
            key("Tab");
            key("space");
            key("shift+Tab");
        }
        key("Return");
        QTRY_VERIFY_WITH_TIMEOUT(logged(since, "POST /login session=-"), kWait);
    }

    // The lobby's "Enter game", reached by Tab, hands over to the game window,
    // which posts the form again.
    void handOver(const QString &player)
    {
        const qsizetype since = mark();
        QVERIFY(retryUntil(
            [&] {
                if (!isVisible(m_launcher))
                    return;
                activate(m_launcher);
                click(m_launcher, QPoint(370 + 30, 195 + 20));
                key("Tab");
                key("Return");
            },
            [&] { return logged(since, QString("POST /game\\?server=1 session=%1").arg(player)); }));
    }

    void enterGame(const QString &player = kPlayer)
    {
        handOver(player);
        if (QTest::currentTestFailed())
            return;
        const std::optional<Window> game
            = waitForWindow([&](const Window &w) { return w.name == "Veldmoor" && w.id != m_launcher; });
        QVERIFY(game);
        QVERIFY(waitUntilGone(m_launcher));
        m_game = game->id;
    }

    void closeGame()
    {
        activate(m_game);
        click(m_game, QPoint(geometryOf(m_game).width() - 23, 16));
        const std::optional<Window> question = waitForWindow([](const Window &w) { return w.name == "提示"; });
        QVERIFY(question);
        activate(question->id);
        key("Return");
        QVERIFY(m_client.waitForFinished(kWait));
        QCOMPARE(m_client.exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_client.exitCode(), 0);
    }

    bool gameWindowShown() const
    {
        return !m_game.isEmpty() && waitUntil([&] { return isVisible(m_game); });
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        prepareHome(m_home.path());
        QVERIFY2(!QStandardPaths::findExecutable("xdotool").isEmpty(), "xdotool is missing (tools/install-deps)");
        QVERIFY2(qEnvironmentVariableIsSet("DISPLAY"), "needs a display: run under tools/with-display");

        connect(&m_site, &QProcess::readyReadStandardOutput, this, [this] {
            while (m_site.canReadLine())
                m_log << QString::fromUtf8(m_site.readLine()).trimmed();
        });
        connect(&m_client, &QProcess::readyRead, this, [this] { m_clientOutput += m_client.readAll(); });
        m_site.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_site.start(DEMOSITE_PROGRAM, {QString::number(DEMOSITE_PORT), "--log"});
        QTRY_VERIFY_WITH_TIMEOUT(!m_log.isEmpty() || m_site.state() == QProcess::NotRunning, 10000);
        QVERIFY2(m_site.state() == QProcess::Running,
                 qPrintable(QString("the demo site cannot listen on port %1").arg(DEMOSITE_PORT)));
        QCOMPARE(m_log.first(), QString::number(DEMOSITE_PORT));
    }

    void cleanup()
    {
        if (QTest::currentTestFailed())
            qWarning().noquote() << "site log:\n" + m_log.join('\n') << "\nclient output (end):\n"
                                 << QString::fromLocal8Bit(m_clientOutput.right(3000));
    }

    void cleanupTestCase()
    {
        if (m_client.state() != QProcess::NotRunning) {
            m_client.kill();
            m_client.waitForFinished();
        }
        m_site.terminate();
        m_site.waitForFinished();
    }

    // The built-in channel opens the demo site's login page in the launcher.
    void startShowsLoginPage()
    {
        const qsizetype since = mark();
        startClient();
        QTRY_VERIFY_WITH_TIMEOUT(logged(since, "GET /login session=-"), kWait);
        QTRY_VERIFY_WITH_TIMEOUT(logged(since, "GET /assets/site.css .*"), kWait);
        // The engine asks for the site's icon once the page has loaded: then it takes input.
        QTRY_VERIFY_WITH_TIMEOUT(logged(since, "GET /favicon.ico .*"), kWait);
        const std::optional<Window> launcher = waitForWindow([](const Window &w) { return w.name == "Veldmoor"; });
        QVERIFY(launcher);
        QCOMPARE(launcher->geometry.size(), QSize(1134, 691));
        m_launcher = launcher->id;
        snapshot("launcher", m_launcher);
#if defined(VELDMOOR_WITHOUT_WEBGL)
        // Without a graphics device the lighter build draws in software: no
        // OpenGL rasteriser or its shader compiler is loaded.
        if (!hasGraphicsDevice()) {
            QFile maps(QStringLiteral("/proc/%1/maps").arg(m_client.processId()));
            QVERIFY(maps.open(QIODevice::ReadOnly));
            const QByteArray mapped = maps.readAll();
            QVERIFY(!mapped.contains("swrast_dri"));
            QVERIFY(!mapped.contains("libLLVM"));
        }
#endif
    }

    // Name and password typed into the page, Enter logs in; the lobby's
    // "Enter game" hands over to the game window, which posts the form again.
    void logInHandsOverToGame()
    {
        logIn(kPlayer);
        const qsizetype since = mark();
        enterGame();
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY_WITH_TIMEOUT(logged(since, "GET /assets/game.js .*"), kWait);
    }

    // The game page gets the keys: its first key press reaches the site.
    void gameReceivesKeys()
    {
        QVERIFY(gameWindowShown());
        activate(m_game);
        const qsizetype since = mark();
        QVERIFY(retryUntil([] { key("d"); }, [&] { return logged(since, "POST /beacon\\?key=d .*"); }));
        snapshot("game", m_game);
    }

    void maximiseAndBack()
    {
        QVERIFY(gameWindowShown());
        const QRect normal = geometryOf(m_game);
        // The title bar's buttons sit at its right end: menu, minimise, maximise/restore, close.
        click(m_game, QPoint(normal.width() - 54, 16));
        QVERIFY(waitUntil([&] { return geometryOf(m_game).width() > normal.width(); }));
        snapshot("game-maximised", m_game);
        const QRect maximised = geometryOf(m_game);
        click(m_game, QPoint(maximised.width() - 54, 16));
        QVERIFY(waitUntil([&] { return geometryOf(m_game).size() == normal.size(); }));
    }

    // F5 loads the game address again with a plain GET; the script comes from the cache.
    void refreshKey()
    {
        QVERIFY(gameWindowShown());
        activate(m_game);
        const qsizetype since = mark();
        key("F5");
        QTRY_VERIFY_WITH_TIMEOUT(logged(since, QString("GET /game\\?server=1 session=%1").arg(kPlayer)), kWait);
        QVERIFY(retryUntil([] { key("w"); }, [&] { return logged(since, "POST /beacon\\?key=w .*"); }));
        QVERIFY(!logged(since, "GET /assets/game.js .*"));
    }

    // F9 hides the window into the tray; a click on the tray icon brings it back.
    void hideToTrayAndBack()
    {
        QVERIFY(gameWindowShown());
        activate(m_game);
        key("F9");
        QVERIFY(waitUntilGone(m_game));
        const std::optional<Window> icon = waitForWindow([](const Window &w) { return w.geometry.width() <= 64; });
        QVERIFY(icon);
        click(icon->id, icon->geometry.center() - icon->geometry.topLeft());
        QVERIFY(waitUntil([&] { return isVisible(m_game); }));
        QVERIFY(waitUntilGone(icon->id));
    }

    // The game menu's "清理缓存" empties the HTTP cache: the script the
    // game loaded is fetched again by the next start's game (kept otherwise).
    void clearCacheFromMenu()
    {
        QVERIFY(gameWindowShown());
        activate(m_game);
        click(m_game, QPoint(geometryOf(m_game).width() - 116, 16));
        const std::optional<Window> menu = waitForWindow([&](const Window &w) { return w.id != m_game; });
        QVERIFY(menu);
        // Refresh, hide/show, clear cache: the third item.
        for (int i = 0; i < 3; ++i)
            key("Down");
        key("Return");
        QVERIFY(waitUntilGone(menu->id));
    }

    // The close button asks "游戏正在运行中，您确定要退出游戏？"; yes ends the program with 0.
    void closeButtonAsksAndExits()
    {
        QVERIFY(gameWindowShown());
        closeGame();
    }

    // The remembered login outlives the program: the site greets the player
    // at once, and the lobby enters the game.
    void secondStartIsLoggedIn()
    {
        QCOMPARE(m_client.state(), QProcess::NotRunning);
        const qsizetype since = mark();
        startClient();
        QTRY_VERIFY_WITH_TIMEOUT(logged(since, QString("GET /login session=%1").arg(kPlayer)), kWait);
        const std::optional<Window> launcher = waitForWindow([](const Window &w) { return w.name == "Veldmoor"; });
        QVERIFY(launcher);
        m_launcher = launcher->id;
        m_game.clear();
        enterGame();
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY_WITH_TIMEOUT(logged(since, "GET /assets/game.js .*"), kWait);
        closeGame();
    }

    // The desktop session's end (log-out, shut-down, a service manager, the
    // terminal going, Ctrl+C) ends the program as the tray's "退出" does, also
    // with the close question open: exit code 0 within seconds, and a login
    // made a moment before is there at the next start.
    void sessionEndKeepsFreshLogin_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<bool>("questionOpen");
        QTest::newRow("SIGTERM") << SIGTERM << false;
        QTest::newRow("SIGINT") << SIGINT << false;
        QTest::newRow("SIGHUP") << SIGHUP << false;
        QTest::newRow("SIGTERM, close question open") << SIGTERM << true;
    }
    void sessionEndKeepsFreshLogin()
    {
        QFETCH(int, signal);
        QFETCH(bool, questionOpen);
        const QString player = QString("Fen Runner %1").arg(signal);
        QTemporaryDir home;
        startOnHomeOfItsOwn(home.path());
        if (QTest::currentTestFailed())
            return;
        logIn(player);
        QElapsedTimer sinceLogIn;
        sinceLogIn.start();
        if (questionOpen) {
            enterGame(player);
            if (QTest::currentTestFailed())
                return;
            click(m_game, QPoint(geometryOf(m_game).width() - 23, 16));
            QVERIFY(waitForWindow([](const Window &w) { return w.name == "提示"; }));
        } else {
            handOver(player);
        }

        const qint64 loggedInFor = sinceLogIn.elapsed();
        QElapsedTimer ending;
        ending.start();
        ::kill(pid_t(m_client.processId()), signal);
        QVERIFY(m_client.waitForFinished(10000));
        qInfo("signal %lld ms after the log-in; ended %lld ms after it", loggedInFor, ending.elapsed());
        QCOMPARE(m_client.exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_client.exitCode(), 0);

        qsizetype since = mark();
        startClient(home.path());
        QTRY_VERIFY_WITH_TIMEOUT(logged(since, QString("GET /login session=%1").arg(player)), kWait);
        ::kill(pid_t(m_client.processId()), SIGTERM);
        QVERIFY(m_client.waitForFinished(10000));
        QCOMPARE(m_client.exitCode(), 0);
    }

    // The log for support, in the user's state folder: the start line, a
    // time on each line, the cache clean; no password or address query.
    void logForSupport()
    {
        QFile log(m_home.path() + "/.local/state/veldmoor/veldmoor.log");
        QVERIFY2(log.open(QIODevice::ReadOnly), qPrintable(log.fileName()));
        const QStringList lines = QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
        QVERIFY(!lines.isEmpty());
        const QRegularExpression start(
            "^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}\\S* info Veldmoor \\d+\\.\\d+\\.\\d+, channel 3, "
            "Qt 6\\.\\S+, engine \\S+ \\(Chromium [\\d.]+\\), window system xcb, drawing (hardware|software "
            "OpenGL|software)$");
        // Both starts of the program so far, and the clean from the game menu.
        const QStringList starts = lines.filter(QRegularExpression(" info Veldmoor [\\d.]+, channel"));
        QCOMPARE(starts.size(), 2);
        QVERIFY2(start.match(starts.first()).hasMatch(), qPrintable(starts.first()));
        QVERIFY(!lines.filter("the browser cache was cleaned").isEmpty());
        for (const QString &line : lines) {
            QVERIFY2(QRegularExpression("^\\d{4}-\\d\\d-\\d\\dT[\\d:.]+\\S* [a-z]+ ").match(line).hasMatch(),
                     qPrintable(line));
            QVERIFY2(!line.contains("ember-42") && !line.contains("?server="), qPrintable(line));
        }
    }

    // Every running copy has a profile of its own, up to sixteen: the
    // seventeenth says so in the player's language, and in the log.
    void tooManyCopiesSaysSoInChinese()
    {
        QTemporaryDir home;
        prepareHome(home.path());
        const QString folder = home.path() + "/data/veldmoor";
        QDir().mkpath(folder);
        std::vector<std::unique_ptr<QLockFile>> locks;
        for (int copy = 1; copy <= 16; ++copy) {
            const QString name = copy == 1 ? QString("profile") : QString("profile-%1").arg(copy);
            locks.push_back(std::make_unique<QLockFile>(folder + "/" + name + ".lock"));
            QVERIFY(locks.back()->tryLock(0));
        }
        startClient(home.path());
        QVERIFY(waitForWindow([](const Window &w) { return w.name == "Veldmoor"; }));
        QVERIFY(waitUntil([&] {
            QFile log(home.path() + "/.local/state/veldmoor/veldmoor.log");
            return log.open(QIODevice::ReadOnly)
                   && QString::fromUtf8(log.readAll())
                          .contains(" critical Veldmoor: could not start: 同时运行的Veldmoor太多了");
        }));
        m_client.kill();
        m_client.waitForFinished();
    }

    // A window the login page opened, the recharge page here, outlives the
    // launcher: it stays open through the hand-over and goes on working with
    // the player's login.
    void rechargeWindowOutlivesHandOver()
    {
        const QString player = QString("Coin Bearer");
        QTemporaryDir home;
        startOnHomeOfItsOwn(home.path());
        if (QTest::currentTestFailed())
            return;
        logIn(player);
        // "快速充值", the second of the launcher's link buttons.
        qsizetype since = mark();
        click(m_launcher, QPoint(594 + 65, 119 + 30));
        QTRY_VERIFY_WITH_TIMEOUT(logged(since, QString("GET /recharge session=%1").arg(player)), kWait);
        const std::optional<Window> recharge
            = waitForWindow([](const Window &w) { return w.name.endsWith("Recharge"); });
        QVERIFY(recharge);

        enterGame(player);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(isVisible(recharge->id));
        // Past the moment the launcher has let go of its window and its page.
        QTest::qWait(3000);
        QVERIFY(isVisible(recharge->id));
        since = mark();
        QVERIFY(retryUntil(
            [&] {
                activate(recharge->id);
                click(recharge->id, QPoint(5, 5));
                key("Tab");
                key("Return");
            },
            [&] { return logged(since, QString("GET /recharge\\?embers=60 session=%1").arg(player)); }));
        QVERIFY(isVisible(recharge->id));
        ::kill(pid_t(m_client.processId()), SIGTERM);
        QVERIFY(m_client.waitForFinished(10000));
        QCOMPARE(m_client.exitCode(), 0);
    }

    // At a shared computer: a login without "remember me" is a session
    // cookie. It serves the whole run, the game included, and ends with the
    // program, so the next start shows the login page. A profile of an earlier
    // version, which kept such cookies, loses them at its first start.
    void sessionLoginEndsWithProgram_data()
    {
        QTest::addColumn<bool>("earlierProfile");
        QTest::newRow("login without remember me") << false;
        QTest::newRow("session login an earlier version kept") << true;
    }
    void sessionLoginEndsWithProgram()
    {
        QFETCH(bool, earlierProfile);
        const QString player = earlierProfile ? QString("Old Keeper") : QString("Cafe Guest");
        QTemporaryDir home;
        startOnHomeOfItsOwn(home.path());
        if (QTest::currentTestFailed())
            return;
        logIn(player, earlierProfile);
        handOver(player);
        if (QTest::currentTestFailed())
            return;
        ::kill(pid_t(m_client.processId()), SIGTERM);
        QVERIFY(m_client.waitForFinished(10000));
        QCOMPARE(m_client.exitCode(), 0);

        if (earlierProfile) {
            // The remembered login, stored as the session cookie an earlier version kept.
            const QString database = home.path() + "/data/veldmoor/profile/Cookies";
            QVERIFY(QFile::exists(database));
            QProcess sqlite;
            sqlite.start("sqlite3", {database, "UPDATE cookies SET is_persistent = 0, has_expires = 0, expires_utc = 0 "
                                               "WHERE name = 'vm_session'; SELECT changes();"});
            QVERIFY(sqlite.waitForFinished(20000));
            QCOMPARE(sqlite.readAllStandardOutput().trimmed(), QByteArray("1"));
        }

        // Nothing to write at the end for a login kept in memory: no wait, no warning.
        QFile log(home.path() + "/.local/state/veldmoor/veldmoor.log");
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(!log.readAll().contains("may not have been saved"));

        qsizetype since = mark();
        startClient(home.path());
        QTRY_VERIFY_WITH_TIMEOUT(logged(since, "GET /login .*"), kWait);
        QVERIFY(logged(since, "GET /login session=-"));
        QVERIFY(!logged(since, QString("GET /login session=%1").arg(player)));
        ::kill(pid_t(m_client.processId()), SIGTERM);
        QVERIFY(m_client.waitForFinished(10000));
        QCOMPARE(m_client.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TestEndToEnd)
#include "tst_endtoend.moc"
