#include "browser/popupwindow.h"
#include "browser/webbrowser.h"
#include "tests/support/fixtureserver.h"
#include "tests/support/scriptresult.h"
#include "tests/support/shownbrowser.h"
#include "tests/support/shownwindows.h"
#include "tests/support/testmain.h"

#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWebEngineView>

namespace {

// Answers each page dialog as the player would: OK, with "typed" in a prompt.
struct Player {
    int answered = 0;
    QTimer timer;
    Player()
    {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            for (QMessageBox *box : ShownWindows<QMessageBox>()) {
                ++answered;
                box->button(QMessageBox::Ok)->click();
            }
            for (QInputDialog *input : ShownWindows<QInputDialog>()) {
                ++answered;
                input->setTextValue("typed");
                input->accept();
            }
        });
        timer.start(50);
    }
};

} // namespace

// What a page can make the player sit through: its dialogs and its windows.
class TestPageLimits : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        server.page("/page", "<title>ready</title><body style='margin:0;height:100vh'>page</body>");
        server.page("/pop", "<title>popup</title>");
    }

    // Three dialogs in a row, then none until the player does anything in
    // the window or the page loads anew.
    void dialogsStopAfterThreeInARow_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("answers");
        QTest::newRow("alert") << "alert('a')"
                               << "undefined,undefined,undefined,undefined,undefined";
        QTest::newRow("confirm") << "confirm('c')"
                                 << "true,true,true,false,false";
        QTest::newRow("prompt") << "prompt('p', 'x')"
                                << "typed,typed,typed,null,null";
    }
    void dialogsStopAfterThreeInARow()
    {
        QFETCH(QString, call);
        QFETCH(QString, answers);
        ShownBrowser s;
        s.load(q(server.url("/page")));
        Player player;
        const QString fiveInARow = QString("{ let r = []; for (let i = 0; i < 5; ++i) r.push(String(%1));"
                                           " document.title = r.join(','); }")
                                       .arg(call);
        const auto askFive = [&] {
            s.browser->page()->runJavaScript(fiveInARow);
            QTRY_COMPARE_WITH_TIMEOUT(s.browser->page()->title(), answers, 20000);
        };
        askFive();
        QCOMPARE(player.answered, 3);
        s.browser->page()->runJavaScript("document.title = 'ready'");
        QTRY_COMPARE(s.browser->page()->title(), QString("ready"));
        s.click();
        askFive();
        QCOMPARE(player.answered, 6);
        s.load(q(server.url("/page?again")));
        askFive();
        QCOMPARE(player.answered, 9);
    }

    // A page opens no window on its own; on the player's clicks, no more than
    // four at once, each wholly on the screen whatever the page asks.
    void popupsNeedAClickAndStayFewAndOnScreen()
    {
        server.page("/opener", "<title>opener</title><body style='margin:0;height:100vh'"
                               " onclick=\"window.open('/pop', '', 'left=-3000,top=-3000,width=9000,height=9000')\">"
                               "<script>setInterval(() => window.open('/pop'), 50);</script></body>");
        ShownBrowser s;
        QList<WebBrowser *> opened;
        connect(s.browser, &WebBrowser::popupOpened, this, [&](WebBrowser *p) { opened << p; });
        s.load(q(server.url("/opener")));
        QTest::qWait(2000);
        QCOMPARE(opened.size(), 0);
        for (int click = 1; click <= 6; ++click) {
            s.click();
            if (click <= 4)
                QTRY_COMPARE_WITH_TIMEOUT(opened.size(), click, 20000);
        }
        QTest::qWait(2000);
        QCOMPARE(ShownWindows<PopupWindow>().size(), 4);
        const QRect screen = s.window.screen()->availableGeometry();
        for (PopupWindow *popup : ShownWindows<PopupWindow>())
            QTRY_VERIFY2_WITH_TIMEOUT(screen.contains(popup->frameGeometry()),
                                      qPrintable(QString("%1,%2 %3x%4")
                                                     .arg(popup->frameGeometry().x())
                                                     .arg(popup->frameGeometry().y())
                                                     .arg(popup->frameGeometry().width())
                                                     .arg(popup->frameGeometry().height())),
                                      10000);
        // One closed leaves room for the next.
        ShownWindows<PopupWindow>().first()->close();
        QTRY_COMPARE(TestProfile().openPopups().count(), 3);
        s.click();
        QTRY_COMPARE_WITH_TIMEOUT(opened.size(), 5, 20000);
        for (PopupWindow *popup : ShownWindows<PopupWindow>())
            popup->close();
    }

    // The player closes a popup while its page's dialog is up: the dialog
    // goes with it, and the program goes on.
    void popupClosedUnderItsDialog()
    {
        ShownBrowser s;
        s.load(q(server.url("/page")));
        QPointer<WebBrowser> popup;
        connect(s.browser, &WebBrowser::popupOpened, this, [&](WebBrowser *p) { popup = p; });
        s.browser->openProgramWindow(QUrl(q(server.url("/pop"))), "window.open('/pop')");
        QTRY_VERIFY_WITH_TIMEOUT(popup && popup->ReadyState() == 4, 20000);
        QTimer closer;
        connect(&closer, &QTimer::timeout, this, [&] {
            if (!ShownWindows<QMessageBox>().isEmpty())
                for (PopupWindow *window : ShownWindows<PopupWindow>())
                    window->close();
        });
        closer.start(50);
        popup->page()->runJavaScript("alert('bye')");
        QTRY_VERIFY_WITH_TIMEOUT(!popup && ShownWindows<QMessageBox>().isEmpty(), 20000);
        QCOMPARE(ScriptResult(s.browser, "document.title", QWebEngineScript::MainWorld), QVariant("ready"));
    }

    void popupPlacement_data()
    {
        QTest::addColumn<QRect>("requested");
        QTest::addColumn<QRect>("placed");
        // On a free area of 1000×700 at (0, 30).
        QTest::newRow("none asked") << QRect() << QRect(0, 30, 1000, 700);
        QTest::newRow("fits") << QRect(100, 100, 300, 200) << QRect(100, 100, 300, 200);
        QTest::newRow("larger than the screen") << QRect(-50, -50, 5000, 5000) << QRect(0, 30, 1000, 700);
        QTest::newRow("above and left") << QRect(-500, 0, 300, 200) << QRect(0, 30, 300, 200);
        QTest::newRow("below and right") << QRect(900, 650, 300, 200) << QRect(700, 530, 300, 200);
    }
    void popupPlacement()
    {
        QFETCH(QRect, requested);
        QFETCH(QRect, placed);
        QCOMPARE(placePopup(requested, QRect(0, 30, 1000, 700)), placed);
    }

private:
    FixtureServer server;
};

VELDMOOR_TEST_MAIN(TestPageLimits)
#include "tst_pagelimits.moc"
