// The partner rules table: every channel with a rule of its own, and channels with none.
#include "channels/partnerrules.h"

#include <QtTest>

class TestPartnerRules : public QObject
{
    Q_OBJECT
private slots:
    void rulesOfEachChannel_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<bool>("maximisedWithoutTitle");
        QTest::addColumn<bool>("launcherScrollbars");
        QTest::addColumn<QString>("launcherCaption");
        QTest::addColumn<bool>("shortcut");
        QTest::addColumn<QString>("shortcutName");
        QTest::addColumn<bool>("clearCacheOnRequestStart");
        QTest::addColumn<bool>("clearCacheOnAddressStart");
        QTest::addColumn<bool>("traditional");
        QTest::addColumn<bool>("asksBeforeExit");
        const QString none;
        // channel, maximised, scroll bars, caption, shortcut, its name, clear cache (request, address), traditional,
        // asks
        QTest::newRow("3: none") << 3 << false << false << none << true << none << true << false << false << true;
        QTest::newRow("0: test mode, none")
            << 0 << false << false << none << true << none << true << false << false << true;
        QTest::newRow("-6: none") << -6 << false << false << none << true << none << true << false << false << true;
        QTest::newRow("6") << 6 << true << false << none << true << none << true << false << false << true;
        QTest::newRow("10") << 10 << false << true << none << true << none << true << false << false << true;
        QTest::newRow("40") << 40 << false << false << none << false << none << true << false << false << true;
        QTest::newRow("116") << 116 << false << false << none << true << "Veldmoor" << true << false << false << true;
        QTest::newRow("134") << 134 << false << false << none << false << none << true << false << false << true;
        QTest::newRow("887") << 887 << false << false << none << true << none << false << false << false << false;
        QTest::newRow("896") << 896 << false << false << none << true << none << false << false << false << false;
        QTest::newRow("974") << 974 << false << false << "Caldrith" << true << none << true << true << true << true;
    }
    void rulesOfEachChannel()
    {
        QFETCH(int, channel);
        const PartnerRules &rules = PartnerRulesFor(channel);
        QTEST(rules.startsMaximisedWithoutTitle, "maximisedWithoutTitle");
        QTEST(rules.hidesLauncherScrollbarsOnDownload, "launcherScrollbars");
        QTEST(QString::fromUtf8(rules.launcherCaption), "launcherCaption");
        QTEST(rules.makesDesktopShortcut, "shortcut");
        QTEST(QString::fromUtf8(rules.desktopShortcutName), "shortcutName");
        QTEST(rules.keepsClearCacheOnRequestStart, "clearCacheOnRequestStart");
        QTEST(rules.keepsClearCacheOnAddressStart, "clearCacheOnAddressStart");
        QTEST(rules.traditionalCaptions, "traditional");
        QTEST(rules.asksBeforeExit, "asksBeforeExit");
    }
};

QTEST_APPLESS_MAIN(TestPartnerRules)
#include "tst_partnerrules.moc"
