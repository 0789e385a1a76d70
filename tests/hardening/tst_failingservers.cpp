#include "brokenserver.h"
#include "browser/failedloadpage.h"
#include "browser/popupwindow.h"
#include "programwindows.h"
#include "tests/support/fixtureserver.h"
#include "tests/support/testmain.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QWebEngineView>
#include <httplib.h>

namespace {

// A loopback port that nothing listens on.
QString refusingUrl()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1/page").arg(port);
}

enum Where { LoginPage, GamePage, QuickLinkWindow };

} // namespace

// Partners' servers that fail, under each place a partner's page shows: the
// launcher's login page, the game page and a window a quick link opens. The
// program neither crashes nor hangs; a server that sends no answer has the
// program's failure page shown, a server's own error page shows as it is,
// and while a server stalls the page is still loading; F5 in the game
// window tries again; and the window then loads a page that works.
class TestFailingServers : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        server.page("/alive", "<title>alive</title>alive");
        server.page("/opener", "<title>opener</title>opener");
        server.handle("/broken", [](const httplib::Request &, httplib::Response &res) {
            res.status = 500;
            res.set_content("<title>broken</title>Internal Server Error", "text/html");
        });
    }

    void serverFails_data()
    {
        QTest::addColumn<int>("where");
        QTest::addColumn<QString>("failure");
        for (const auto &[where, name] : {std::pair(LoginPage, "login page"), std::pair(GamePage, "game page"),
                                          std::pair(QuickLinkWindow, "quick-link window")})
            for (const char *failure :
                 {"refused", "reset mid-page", "stalled", "HTTP 500", "unresolvable", "TLS error"})
                QTest::newRow(qPrintable(QString("%1, %2").arg(name, failure))) << int(where) << QString(failure);
    }
    void serverFails()
    {
        QFETCH(int, where);
        QFETCH(QString, failure);
        BrokenServer resetting(BrokenServer::ResetMidPage);
        BrokenServer stalling(BrokenServer::Stall);
        const QMap<QString, QString> addresses{
            {"refused", refusingUrl()},
            {"reset mid-page", resetting.url()},
            {"stalled", stalling.url()},
            {"HTTP 500", q(server.url("/broken"))},
            {"unresolvable", "http://partner.veldmoor-test.invalid/login"},
            // TLS spoken to a server that speaks plain HTTP: the handshake fails.
            {"TLS error", QStringLiteral("https://127.0.0.1:%1/alive").arg(server.port())},
        };
        const QString address = addresses.value(failure);

        ProgramWindows p;
        WebBrowser *browser = nullptr;
        std::unique_ptr<QSignalSpy> started, finished;
        // Heard from before the browser's first load: a failure can come quickly.
        const auto listen = [&](WebBrowser *which) {
            browser = which;
            started = std::make_unique<QSignalSpy>(browser->page(), &QWebEnginePage::loadStarted);
            finished = std::make_unique<QSignalSpy>(browser->page(), &QWebEnginePage::loadFinished);
        };
        if (where == QuickLinkWindow) {
            p.open(ProgramWindows::Launcher, q(server.url("/opener")));
            QTRY_VERIFY_WITH_TIMEOUT(p.launcher.WebBrowser1->ReadyState() == 4, 30000);
            connect(p.launcher.WebBrowser1, &WebBrowser::popupOpened, this, listen);
            p.launcher.WebBrowser1->openProgramWindow(QUrl(address), QStringLiteral("window.open('%1')").arg(address));
            QTRY_VERIFY_WITH_TIMEOUT(findPopup() && browser, 30000);
        } else {
            const auto which = where == LoginPage ? ProgramWindows::Launcher : ProgramWindows::Game;
            listen(p.browserOf(which));
            p.open(which, address);
        }

        // The launcher's blank page with the loading notice loads first, and
        // the failing address only once it has.
        if (failure == "stalled") {
            QTRY_VERIFY_WITH_TIMEOUT(stalling.connections > 0, 30000);
            finished->clear();
            QTest::qWait(2000);
            QVERIFY(finished->isEmpty());
        } else {
            // The engine's error page, or the server's own for the 500.
            QTRY_VERIFY_WITH_TIMEOUT(!finished->isEmpty() && !finished->last().at(0).toBool(), 60000);
        }
        QVERIFY(browser->window()->isVisible());
        const FailedLoadPage *failurePage = browser->findChild<FailedLoadPage *>();
        QCOMPARE(failurePage && failurePage->isVisible(), failure != "HTTP 500" && failure != "stalled");

        if (where == GamePage) {
            // F5 tries again.
            const qsizetype before = started->size();
            QTest::keyClick(browser->view()->focusProxy() ? browser->view()->focusProxy() : browser->view(),
                            Qt::Key_F5);
            // A load that replaces one still under way starts no new load in the engine's signals.
            if (failure == "stalled")
                QTRY_VERIFY_WITH_TIMEOUT(stalling.connections > 1, 10000);
            else
                QTRY_VERIFY_WITH_TIMEOUT(started->size() > before, 10000);
            if (failure == "reset mid-page")
                QTRY_VERIFY_WITH_TIMEOUT(resetting.connections > 1, 10000);
        }
        QVERIFY(stillServes(browser, q(server.url("/alive"))));
    }

private:
    static PopupWindow *findPopup()
    {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *popup = dynamic_cast<PopupWindow *>(widget))
                return popup;
        return nullptr;
    }

    FixtureServer server;
};

VELDMOOR_TEST_MAIN(TestFailingServers)
#include "tst_failingservers.moc"
