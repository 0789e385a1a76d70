#include "browser/popupwindow.h"
#include "channels/channeltable.h"
#include "controls/MyImage.h"
#include "game/GameForm.h"
#include "launcherfixture.h"
#include "tests/support/fixtureserver.h"
#include "tests/support/openerstandin.h"
#include "tests/support/testmain.h"

#include <QNetworkProxy>
#include <QWebEnginePage>

namespace {

// A launcher of a channel on a blank page, with what its clicks cause.
struct Launcher {
    TForm1 form;
    TForm2 game{TestProfile()};
    QList<WebBrowser *> popups;
    QStringList navigations;

    explicit Launcher(std::int32_t channel) : form(TestProfile(), channel)
    {
        form.setGameWindow(&game);
        form.show();
        form.WebBrowser1->Navigate("about:blank");
        QTRY_VERIFY_WITH_TIMEOUT(
            form.WebBrowser1->ReadyState() == 4 && form.WebBrowser1->LocationURL() == "about:blank", 15000);
        QObject::connect(form.WebBrowser1, &WebBrowser::popupOpened, &form, [this](WebBrowser *b) { popups << b; });
        QObject::connect(form.WebBrowser1, &WebBrowser::BeforeNavigate2, &form,
                         [this](NavigationRequest &r) { navigations << r.Url; });
    }
    void click(LinkColumn column) { QTest::mouseClick(buttonOf(form, column), Qt::LeftButton, {}, QPoint(60, 30)); }
};

} // namespace

class TestQuickLinks : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The partners' sites are reached through the fixture server as a proxy,
        // so their requests are seen there.
        QNetworkProxy::setApplicationProxy(
            QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", quint16(server.port())));
    }
    void init()
    {
        server.clearRequests();
        opener.forget();
    }

    // Channel 3 opens each link in a real popup by a script in its blank page.
    void pageScriptOpensAPopup()
    {
        Launcher l(3);
        for (const LinkColumn column : kColumns) {
            const int before = int(l.popups.size());
            l.click(column);
            QTRY_COMPARE_WITH_TIMEOUT(l.popups.size(), before + 1, 15000);
            const QUrl link(address(3, column));
            QTRY_COMPARE_WITH_TIMEOUT(l.popups.last()->page()->requestedUrl(), link, 15000);
            const std::string tunnel = link.host().toStdString() + ":443";
            const auto tunnelled = [&] {
                const auto requests = server.requests();
                return std::any_of(requests.begin(), requests.end(),
                                   [&](const auto &r) { return r.method == "CONNECT" && r.target == tunnel; });
            };
            QTRY_VERIFY_WITH_TIMEOUT(tunnelled(), 15000);
        }
        QCOMPARE(l.form.WebBrowser1->LocationURL(), QString("about:blank"));
        QVERIFY(l.navigations.isEmpty());
    }

    // However many windows are open, the player's click on a quick link opens
    // its page: past the limit on popups, in place of the oldest window a
    // quick link opened.
    void everyClickOpensItsPage()
    {
        Launcher l(3);
        const QUrl link(address(3, LinkColumn::RechargeLink));
        for (int click = 1; click <= 6; ++click) {
            l.click(LinkColumn::RechargeLink);
            QTRY_COMPARE_WITH_TIMEOUT(l.popups.size(), click, 15000);
            QTRY_COMPARE_WITH_TIMEOUT(l.popups.last()->page()->requestedUrl(), link, 15000);
            QTRY_VERIFY_WITH_TIMEOUT(TestProfile().openPopups().count() <= kMostPopups, 15000);
        }
    }

    // Shell links go to the desktop's opener as written; the page stays.
    void shellLinksGoToTheDesktopOpener_data()
    {
        QTest::addColumn<int>("channel");
        QTest::newRow("1") << 1;
        QTest::newRow("135, without a login page") << 135;
    }
    void shellLinksGoToTheDesktopOpener()
    {
        QFETCH(int, channel);
        Launcher l(channel);
        QStringList expected;
        for (const LinkColumn column : kColumns) {
            l.click(column);
            // The opener gets the address as a URL: braces come percent-encoded.
            expected << address(channel, column).replace("{", "%7B").replace("}", "%7D");
        }
        // Each click starts an opener process of its own; they may finish in any order.
        expected.sort();
        const auto openedSorted = [this] {
            QStringList all = opener.opened();
            all.sort();
            return all;
        };
        QTRY_COMPARE_WITH_TIMEOUT(openedSorted(), expected, 15000);
        QVERIFY(l.popups.isEmpty());
        QVERIFY(l.navigations.isEmpty());
    }

    void forumOfChannel121NavigatesTheLauncher()
    {
        Launcher l(121);
        l.click(LinkColumn::ForumLink);
        const QString forum = address(121, LinkColumn::ForumLink);
        QTRY_COMPARE_WITH_TIMEOUT(l.navigations, QStringList{forum}, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(!server.requests().empty(), 15000);
        QCOMPARE(q(server.requests()[0].target), forum);
        l.click(LinkColumn::SiteLink);
        QTRY_COMPARE_WITH_TIMEOUT(opener.opened(), QStringList{address(121, LinkColumn::SiteLink)}, 15000);
        QCOMPARE(l.navigations.size(), 1);
    }

    void missingLinksDoNothing_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<QList<int>>("columns");
        QTest::newRow("160 forum") << 160 << QList<int>{int(LinkColumn::ForumLink)};
        QTest::newRow("188 forum") << 188 << QList<int>{int(LinkColumn::ForumLink)};
        QTest::newRow("0") << 0 << QList<int>{0, 1, 2, 3};
        QTest::newRow("74") << 74 << QList<int>{0, 1, 2, 3};
    }
    void missingLinksDoNothing()
    {
        QFETCH(int, channel);
        QFETCH(QList<int>, columns);
        Launcher l(channel);
        for (const int column : columns)
            l.click(LinkColumn(column));
        QTest::qWait(1500);
        QVERIFY(l.popups.isEmpty());
        QVERIFY(l.navigations.isEmpty());
        QVERIFY(opener.opened().isEmpty());
        QCOMPARE(l.form.WebBrowser1->LocationURL(), QString("about:blank"));
    }

private:
    FixtureServer server;
    // The desktop's URL opener.
    OpenerStandIn opener;
};

VELDMOOR_TEST_MAIN(TestQuickLinks)
#include "tst_quicklinks.moc"
