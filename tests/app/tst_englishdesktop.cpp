// The program on a desktop whose language is not Chinese (LANG=C, as a
// minimal or English system has it): what its pages and their servers hear
// and what the engine says in them is Chinese all the same; a server's error
// without a page of its own gets the program's page; its dialogs fit their
// title and text.
#include "browser/failedloadpage.h"
#include "tests/hardening/programwindows.h"
#include "tests/support/fixtureserver.h"
#include "tests/support/scriptresult.h"

#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QWebEngineView>
#include <httplib.h>

namespace {

// Set before main, so before the program's start and the engine's read them.
const bool englishDesktop = [] {
    qputenv("LANG", "C");
    qputenv("LC_ALL", "C");
    qunsetenv("LANGUAGE");
    return true;
}();

const std::string kLanguages = "zh-CN,zh;q=0.9";

QVariant pageValue(WebBrowser *browser, const QString &expression)
{
    return ScriptResult(browser, expression, QWebEngineScript::MainWorld);
}

// Clicks the middle of the page until it opens a window: a page takes no
// input before its first picture.
bool clickUntilPopup(WebBrowser *browser, const QList<WebBrowser *> &popups)
{
    for (int attempt = 0; attempt < 15; ++attempt) {
        QWidget *surface = browser->view()->focusProxy();
        QTest::mouseClick(surface, Qt::LeftButton, {}, surface->rect().center());
        if (QTest::qWaitFor([&] { return !popups.isEmpty(); }, 1000))
            return true;
    }
    return false;
}

QString failureText(WebBrowser *browser)
{
    auto *page = browser->findChild<FailedLoadPage *>();
    if (!page || !page->isVisible())
        return {};
    QStringList texts;
    for (const QLabel *label : page->findChildren<QLabel *>())
        texts << label->text();
    return texts.join('\n');
}

} // namespace

class TestEnglishDesktop : public QObject
{
    Q_OBJECT
private slots:
    void init() { server = std::make_unique<FixtureServer>(); }
    void cleanup() { server.reset(); }

    // The login page, a window it opens and the game's request at the
    // hand-over all ask for Chinese; the page reads Chinese as its
    // language and the engine's own texts in it are Chinese.
    void pagesAndServersHearChinese()
    {
        QVERIFY(englishDesktop);
        server->page("/login", "<title>login</title><form><input id=name required></form>"
                               "<input id=date type=date><input id=file type=file>"
                               "<a href='/popup' target=_blank style='position:fixed;inset:0'>open</a>");
        server->page("/popup", "<title>popup</title>popup");
        server->page("/game", "<title>game</title>game");
        ProgramWindows p;
        WebBrowser *login = p.browserOf(ProgramWindows::Launcher);
        QList<WebBrowser *> popups;
        connect(login, &WebBrowser::popupOpened, this, [&](WebBrowser *popup) { popups << popup; });
        p.open(ProgramWindows::Launcher, q(server->url("/login")));
        QTRY_VERIFY_WITH_TIMEOUT(login->page()->title() == "login" && login->ReadyState() == 4, 20000);

        QCOMPARE(server->requestsTo("/login").at(0).header("Accept-Language"), kLanguages);
        QCOMPARE(pageValue(login, "navigator.language").toString(), QString("zh-CN"));
        QCOMPARE(pageValue(login, "navigator.languages.join()").toString(), QString("zh-CN,zh"));
        QCOMPARE(pageValue(login, "Intl.DateTimeFormat().resolvedOptions().locale").toString(), QString("zh-CN"));
        // The engine's validation bubble says what the form's check says.
        QCOMPARE(pageValue(login, "document.forms[0].checkValidity() ? '' : "
                                  "document.getElementById('name').validationMessage")
                     .toString(),
                 QStringLiteral("请填写此字段。"));

        QVERIFY(clickUntilPopup(login, popups));
        QTRY_COMPARE_WITH_TIMEOUT(server->requestsTo("/popup").size(), size_t(1), 20000);
        QCOMPARE(server->requestsTo("/popup").at(0).header("Accept-Language"), kLanguages);

        pageValue(login, "location.href = 'client://loadgame|" + q(server->url("/game")) + "'");
        QTRY_COMPARE_WITH_TIMEOUT(server->requestsTo("/game").size(), size_t(1), 20000);
        QCOMPARE(server->requestsTo("/game").at(0).header("Accept-Language"), kLanguages);
    }

    // An error status with no page of the server's own shows the program's
    // page, naming the host and the status, in both windows; a server's own
    // error page stays.
    void errorWithoutPage_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("shown");
        const QString failed = QStringLiteral("服务器 127.0.0.1 出错了（HTTP %1），没有返回页面。");
        QTest::newRow("launcher, 500") << int(ProgramWindows::Launcher) << "/status/500" << failed.arg(500);
        QTest::newRow("launcher, 503") << int(ProgramWindows::Launcher) << "/status/503" << failed.arg(503);
        QTest::newRow("game window, 502") << int(ProgramWindows::Game) << "/status/502" << failed.arg(502);
        QTest::newRow("launcher, 404") << int(ProgramWindows::Launcher) << "/status/404"
                                       << QStringLiteral("服务器 127.0.0.1 上没有这个页面（HTTP 404）。");
        QTest::newRow("launcher, 500 with its page") << int(ProgramWindows::Launcher) << "/status/500/page"
                                                     << "";
        QTest::newRow("game window, 503 with its page") << int(ProgramWindows::Game) << "/status/503/page"
                                                        << "";
    }
    void errorWithoutPage()
    {
        QFETCH(int, window);
        QFETCH(QString, path);
        QFETCH(QString, shown);
        server->handle("/status/.*", [](const httplib::Request &request, httplib::Response &response) {
            const std::string path = request.path;
            response.status = std::stoi(path.substr(8, 3));
            if (path.size() > 11)
                response.set_content("<title>own</title>the server's own error page", "text/html");
        });
        ProgramWindows p;
        const auto which = ProgramWindows::Window(window);
        WebBrowser *browser = p.browserOf(which);
        p.open(which, q(server->url(path.toStdString())));
        if (shown.isEmpty()) {
            QTRY_VERIFY_WITH_TIMEOUT(browser->page()->title() == "own" && browser->ReadyState() == 4, 20000);
            QTest::qWait(500);
            QCOMPARE(failureText(browser), QString());
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(failureText(browser).contains(shown), 20000);
        QCOMPARE(browser->findChild<FailedLoadPage *>()->geometry(), browser->rect());
    }

    // A page's alert shows its title whole and its text unwrapped where it fits.
    void dialogsFitTheirTitle()
    {
        const QString message = QStringLiteral("登录成功");
        server->page("/alert", "<title>alert</title>alert");
        ProgramWindows p;
        WebBrowser *browser = p.browserOf(ProgramWindows::Launcher);
        p.open(ProgramWindows::Launcher, q(server->url("/alert")));
        QTRY_VERIFY_WITH_TIMEOUT(browser->page()->title() == "alert" && browser->ReadyState() == 4, 20000);
        // The dialog waits for its answer in a loop of its own: it is measured and answered from there.
        QString title;
        int width = 0, titleWidth = 0, textWidth = 0, textNeeds = 0;
        QTimer answer;
        answer.setInterval(100);
        connect(&answer, &QTimer::timeout, this, [&] {
            auto *box = browser->window()->findChild<QMessageBox *>();
            if (!box || !box->isVisible())
                return;
            answer.stop();
            title = box->windowTitle();
            width = box->width();
            QFont bold = box->font();
            bold.setBold(true);
            titleWidth = QFontMetrics(bold).horizontalAdvance(title);
            for (const QLabel *label : box->findChildren<QLabel *>())
                if (label->text() == message) {
                    textWidth = label->width();
                    textNeeds = label->fontMetrics().horizontalAdvance(message);
                }
            box->accept();
        });
        answer.start();
        browser->page()->runJavaScript("alert('" + message + "')");
        QTRY_VERIFY_WITH_TIMEOUT(width > 0, 20000);
        QCOMPARE(title, QString("127.0.0.1"));
        // The title beside the title bar's buttons, as wide as a browser's alert at least.
        QVERIFY2(width >= titleWidth + 150 && width >= 320, qPrintable(QString::number(width)));
        QVERIFY2(textNeeds > 0 && textWidth >= textNeeds, qPrintable(QString::number(textWidth)));
    }

private:
    std::unique_ptr<FixtureServer> server;
};

VELDMOOR_TEST_MAIN(TestEnglishDesktop)
#include "tst_englishdesktop.moc"
