// A game hidden with F9 goes on running: its scripts, its timers and its
// WebSocket to the game server keep working while the page is told it is
// hidden, and the game is where it was when it comes back.
#include "game/GameForm.h"
#include "tests/support/fixtureserver.h"
#include "tests/support/scriptresult.h"
#include "tests/support/testmain.h"

#include <QWebSocket>
#include <QWebSocketServer>

namespace {

// A game server: it sends a tick every 100 ms to each player, who answers
// each tick and also reports its own timer.
class GameServer : public QObject
{
public:
    GameServer() : m_server(QStringLiteral("game"), QWebSocketServer::NonSecureMode)
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QWebSocketServer::newConnection, this, [this] {
            while (QWebSocket *socket = m_server.nextPendingConnection()) {
                // The server leaves its connections to whoever takes them.
                socket->setParent(this);
                m_player = socket;
                connect(socket, &QWebSocket::textMessageReceived, this, [this](const QString &message) {
                    if (message.startsWith(QLatin1String("ack ")))
                        ++acks;
                    else if (message == QLatin1String("timer"))
                        ++timers;
                });
                connect(socket, &QWebSocket::disconnected, this, [this] { ++closed; });
            }
        });
        m_ticks.setInterval(100);
        connect(&m_ticks, &QTimer::timeout, this, [this] {
            if (m_player)
                m_player->sendTextMessage(QStringLiteral("tick %1").arg(++m_sent));
        });
        m_ticks.start();
    }
    QString url() const { return QStringLiteral("ws://127.0.0.1:%1/").arg(m_server.serverPort()); }
    bool connected() const { return m_player && m_player->state() == QAbstractSocket::ConnectedState; }

    int acks = 0;
    int timers = 0;
    int closed = 0;

private:
    QWebSocketServer m_server;
    QPointer<QWebSocket> m_player;
    QTimer m_ticks;
    int m_sent = 0;
};

} // namespace

class TestHiddenGame : public QObject
{
    Q_OBJECT
private slots:
    void keepsTalkingToItsServer()
    {
        GameServer game;
        FixtureServer site;
        site.page("/game", "<!DOCTYPE html><title>game</title><script>"
                           "const socket = new WebSocket('"
                               + game.url().toStdString()
                               + "');"
                                 "socket.onmessage = (e) => socket.send('ack ' + e.data);"
                                 "setInterval(() => socket.readyState === 1 && socket.send('timer'), 250);"
                                 "</script>");
        TForm2 form(TestProfile());
        form.show();
        form.StartGameAtUrl(3, partnerRulesFor(3), q(site.url("/game")));
        QTRY_VERIFY_WITH_TIMEOUT(game.connected() && game.acks > 3, 20000);

        form.HideToTray();
        QTRY_VERIFY(!form.isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(
            ScriptResult(form.WebBrowser1, "document.visibilityState", QWebEngineScript::MainWorld).toString(),
            QStringLiteral("hidden"), 10000);
        const int acks = game.acks, timers = game.timers;
        QTest::qWait(3000);
        // Every tick of the hidden game answered (about 30), and its timer
        // still ran, at the engine's once a second for hidden pages at least.
        QVERIFY2(game.acks - acks >= 20, qPrintable(QString::number(game.acks - acks)));
        QVERIFY2(game.timers - timers >= 2, qPrintable(QString::number(game.timers - timers)));
        QCOMPARE(game.closed, 0);

        form.HideToTray();
        QTRY_VERIFY(form.isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(
            ScriptResult(form.WebBrowser1, "document.visibilityState", QWebEngineScript::MainWorld).toString(),
            QStringLiteral("visible"), 10000);
        QVERIFY(game.connected());
    }
};

VELDMOOR_TEST_MAIN(TestHiddenGame)
#include "tst_hiddengame.moc"
