#include "browser/failedloadpage.h"
#include "programwindows.h"
#include "tests/support/fixtureserver.h"
#include "tests/support/testmain.h"

#include <QLabel>
#include <QPushButton>
#include <httplib.h>
#include <signal.h>

// The page's process of either window dies under the player: the window stays,
// says the page is coming back, and loads the same address again with the
// login cookies.
class TestRendererDeath : public QObject
{
    Q_OBJECT
private slots:
    void pageComesBack_data()
    {
        QTest::addColumn<int>("window");
        QTest::newRow("launcher") << int(ProgramWindows::Launcher);
        QTest::newRow("game window") << int(ProgramWindows::Game);
    }
    void pageComesBack()
    {
        QFETCH(int, window);
        FixtureServer server;
        std::atomic<int> served = 0;
        server.handle("/page", [&](const httplib::Request &, httplib::Response &res) {
            // The reload is slowed down so the notice can be seen.
            if (++served > 1)
                std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            res.set_header("Set-Cookie", "session=s1; Path=/");
            res.set_content("<title>page</title>page", "text/html");
        });
        ProgramWindows p;
        const auto which = ProgramWindows::Window(window);
        p.open(which, q(server.url("/page")));
        WebBrowser *browser = p.browserOf(which);
        // The page itself, not the blank page the launcher shows before it.
        QTRY_VERIFY_WITH_TIMEOUT(browser->ReadyState() == 4 && browser->page()->title() == "page"
                                     && browser->page()->renderProcessPid() > 0,
                                 20000);
        QTRY_COMPARE_WITH_TIMEOUT(server.requestsTo("/page").size(), size_t(1), 10000);

        ::kill(pid_t(browser->page()->renderProcessPid()), SIGKILL);
        const auto notice = [&] {
            for (QLabel *label : browser->findChildren<QLabel *>())
                if (label->text() == QStringLiteral("页面正在重新加载……"))
                    return label;
            return static_cast<QLabel *>(nullptr);
        };
        QTRY_VERIFY_WITH_TIMEOUT(notice() && notice()->isVisible(), 10000);
        QVERIFY(browser->window()->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(server.requestsTo("/page").size(), size_t(2), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(browser->ReadyState() == 4 && !notice()->isVisible(), 20000);
        QCOMPARE(browser->page()->title(), QString("page"));
        QCOMPARE(q(server.requestsTo("/page")[1].header("Cookie")), QString("session=s1"));
        QVERIFY(browser->window()->isVisible());
    }

    // A page a form brought dies: its server has had the form (an order, a
    // login), so it goes again only when the player says so, as it was sent.
    void formPageWaitsForThePlayer_data() { pageComesBack_data(); }
    void formPageWaitsForThePlayer()
    {
        QFETCH(int, window);
        FixtureServer server;
        server.page("/form", "<title>form</title><form method=post action=/order><input name=amount value=100>"
                             "</form><script>onload=()=>document.forms[0].submit()</script>");
        server.page("/order", "<title>order</title>order");
        ProgramWindows p;
        const auto which = ProgramWindows::Window(window);
        p.open(which, q(server.url("/form")));
        WebBrowser *browser = p.browserOf(which);
        QTRY_VERIFY_WITH_TIMEOUT(browser->ReadyState() == 4 && browser->page()->title() == "order"
                                     && browser->page()->renderProcessPid() > 0,
                                 20000);
        QCOMPARE(server.requestsTo("/order").size(), size_t(1));

        ::kill(pid_t(browser->page()->renderProcessPid()), SIGKILL);
        const FailedLoadPage *failure = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((failure = browser->findChild<FailedLoadPage *>()) && failure->isVisible(), 10000);
        auto *resend = failure->findChild<QPushButton *>();
        QCOMPARE(resend->text(), QString("重新提交"));
        QTest::qWait(4000);
        QCOMPARE(server.requestsTo("/order").size(), size_t(1));
        QTest::mouseClick(resend, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(server.requestsTo("/order").size(), size_t(2), 20000);
        const auto again = server.requestsTo("/order")[1];
        QCOMPARE(q(again.method), QString("POST"));
        QCOMPARE(q(again.body), QString("amount=100"));
        QCOMPARE(q(again.header("Content-Type")), QString("application/x-www-form-urlencoded"));
        QTRY_VERIFY_WITH_TIMEOUT(browser->ReadyState() == 4 && !failure->isVisible(), 20000);
        QCOMPARE(browser->page()->title(), QString("order"));
    }
};

VELDMOOR_TEST_MAIN(TestRendererDeath)
#include "tst_rendererdeath.moc"
