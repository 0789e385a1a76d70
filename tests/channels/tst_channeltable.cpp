/*
 * Checks the channel table: its row and link counts, which numbers have a row, and how each row's
 * links open. Some checks walk ChannelTable directly, others look rows up with FindChannelEntry,
 * and linkOf picks a link by its column. The slots share no state and can run in any order.
 */
#include "channels/channeltable.h"

#include <QtTest>
#include <set>

class TestChannelTable : public QObject
{
    Q_OBJECT
private slots:
    void shapeOfTheTable()
    {
        QCOMPARE(ChannelTable.size(), size_t(203));
        int withLogin = 0, withForum = 0, withOtherThree = 0;
        std::set<int> numbers;
        for (const ChannelEntry &e : ChannelTable) {
            numbers.insert(e.Channel);
            withLogin += e.LoginUrl.has_value();
            withForum += e.ForumLink.has_value();
            // Adds 1 only if the row has all three links, so a total of 203 means no row lacks one
            // of them.
            withOtherThree += e.SiteLink && e.RechargeLink && e.ServiceLink;
        }
        // The set drops duplicates, so 203 numbers from 203 rows means each number occurs once.
        QCOMPARE(numbers.size(), size_t(203));
        QCOMPARE(withLogin, 202);
        QCOMPARE(withForum, 201);
        QCOMPARE(withOtherThree, 203);
    }

    void rowsThatExist_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<bool>("exists");
        // Gaps between existing numbers, zero, negatives and the largest int must give null, not a
        // neighbouring row. -974 checks that the sign of an existing number counts.
        for (int n : {74, 87, 89, 96, 110, 204, 0, -1, -974, 2147483647})
            QTest::addRow("%d", n) << n << false;
        for (int n : {1, 3, 73, 75, 203, 887, 896, 974, 989, 8110})
            QTest::addRow("%d", n) << n << true;
    }
    void rowsThatExist()
    {
        QFETCH(int, channel);
        QFETCH(bool, exists);
        QCOMPARE(FindChannelEntry(channel) != nullptr, exists);
        if (exists)
            QCOMPARE(FindChannelEntry(channel)->Channel, channel);
    }

    void openModeOfEveryRow()
    {
        const std::set<int> longNumbers{887, 896, 974, 989, 8110};
        for (const ChannelEntry &e : ChannelTable) {
            const int n = e.Channel;
            // 118 gives page script and 119 the shell, while 887 is past the range but in the set.
            // Channel 1 opens in the shell too.
            const bool pageScript = (n >= 2 && n <= 118) || longNumbers.count(n);
            const LinkOpenMode expected = pageScript ? LinkOpenMode::OpenByPageScript : LinkOpenMode::OpenInShell;
            for (LinkColumn c : {LinkColumn::SiteLink, LinkColumn::RechargeLink, LinkColumn::ServiceLink}) {
                QVERIFY2(linkOf(e, c)->Mode == expected, qPrintable(QString::number(n)));
            }
            // The forum link may be absent, and channel 121 is the one row whose forum opens in
            // the launcher.
            if (n == 121)
                QVERIFY(e.ForumLink->Mode == LinkOpenMode::OpenInLauncher);
            else if (e.ForumLink)
                QVERIFY2(e.ForumLink->Mode == expected, qPrintable(QString::number(n)));
        }
    }

    void specialRows()
    {
        // With the totals above, 135 is the only row without a login address, and 160 and 188 are
        // the only two without a forum.
        QVERIFY(!FindChannelEntry(135)->LoginUrl);
        QVERIFY(FindChannelEntry(135)->ForumLink);
        QVERIFY(!FindChannelEntry(160)->ForumLink);
        QVERIFY(!FindChannelEntry(188)->ForumLink);
        QVERIFY(FindChannelEntry(160)->LoginUrl);
        QVERIFY(FindChannelEntry(3)->LoginUrl);
    }

    void pageScriptAddressesFitInAQuotedString()
    {
        for (const ChannelEntry &e : ChannelTable)
            for (LinkColumn c :
                 {LinkColumn::SiteLink, LinkColumn::RechargeLink, LinkColumn::ServiceLink, LinkColumn::ForumLink}) {
                const auto &link = linkOf(e, c);
                // Inside a single-quoted script string a quote would end the text, a backslash
                // would start an escape, and a raw line break is not allowed.
                if (link && link->Mode == LinkOpenMode::OpenByPageScript)
                    QVERIFY(link->Address.find_first_of("'\\\r\n") == std::string_view::npos);
            }
    }
};

QTEST_APPLESS_MAIN(TestChannelTable)
#include "tst_channeltable.moc"
