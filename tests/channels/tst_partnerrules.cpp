// The partner rules table: every row found by its channel and asking for something, one row per channel, and
// channels without a row have the defaults. What each partner's rules make the windows do is tested on the
// windows themselves.
#include "channels/channeltable.h"
#include "channels/partnerrules.h"

#include <QtTest>
#include <cstring>
#include <set>

namespace {

// Compares contents, so equal literals at different addresses match. Two nulls are equal, but a
// null and an empty text are not.
bool sameText(const char *a, const char *b)
{
    return a == b || (a && b && std::strcmp(a, b) == 0);
}

// Goes field by field because the two texts are pointers and need sameText. A field added to
// PartnerRules has to be added here as well, or a row differing only in that field would be taken
// for one with the defaults.
bool sameRules(const PartnerRules &a, const PartnerRules &b)
{
    return a.startsMaximisedWithoutTitle == b.startsMaximisedWithoutTitle
           && a.hidesLauncherScrollbarsOnDownload == b.hidesLauncherScrollbarsOnDownload
           && sameText(a.launcherCaption, b.launcherCaption) && a.makesDesktopShortcut == b.makesDesktopShortcut
           && sameText(a.desktopShortcutName, b.desktopShortcutName)
           && a.keepsClearCacheOnRequestStart == b.keepsClearCacheOnRequestStart
           && a.keepsClearCacheOnAddressStart == b.keepsClearCacheOnAddressStart
           && a.traditionalCaptions == b.traditionalCaptions && a.asksBeforeExit == b.asksBeforeExit;
}

} // namespace

class TestPartnerRules : public QObject
{
    Q_OBJECT
private slots:
    void eachRow_data()
    {
        QTest::addColumn<int>("row");
        // The data row carries just the index, and the channel number serves as its name in the
        // test output.
        for (std::size_t i = 0; i < PartnerRulesTable.size(); ++i)
            QTest::addRow("%d", int(PartnerRulesTable[i].channel)) << int(i);
    }
    void eachRow()
    {
        QFETCH(int, row);
        const PartnerRow &entry = PartnerRulesTable[row];
        // Compares addresses, not contents: the lookup has to return this very row. If two rows
        // had the same channel, at least one of them would fail here.
        QCOMPARE(&partnerRulesFor(entry.channel), &entry.rules);
        // Rules for a number that ChannelTable doesn't have would belong to no known channel.
        QVERIFY(FindChannelEntry(entry.channel));
        QVERIFY2(!sameRules(entry.rules, PartnerRules{}), "a row with the defaults");
        // A caption or a shortcut name of its own is text to show.
        QVERIFY(!entry.rules.launcherCaption || *entry.rules.launcherCaption);
        // Null passes, as it means no name of its own. For an empty text the dereference gives the
        // terminating zero, which fails.
        QVERIFY(!entry.rules.desktopShortcutName || *entry.rules.desktopShortcutName);
    }

    void oneRowPerChannel()
    {
        std::set<std::int32_t> channels;
        // insert().second is false if the channel was already in the set, so the message names the
        // duplicate number.
        for (const PartnerRow &row : PartnerRulesTable)
            QVERIFY2(channels.insert(row.channel).second, qPrintable(QString::number(row.channel)));
        QVERIFY(!PartnerRulesTable.empty());
    }

    // The test mode, negative numbers and partners without a row of their own keep every default.
    void defaultsElsewhere()
    {
        // Spells the defaults out one by one, because the comparisons below would still pass if a
        // default in PartnerRules changed.
        const PartnerRules defaults;
        QVERIFY(!defaults.startsMaximisedWithoutTitle);
        QVERIFY(!defaults.hidesLauncherScrollbarsOnDownload);
        QVERIFY(!defaults.launcherCaption);
        QVERIFY(defaults.makesDesktopShortcut);
        QVERIFY(!defaults.desktopShortcutName);
        QVERIFY(defaults.keepsClearCacheOnRequestStart);
        QVERIFY(!defaults.keepsClearCacheOnAddressStart);
        QVERIFY(!defaults.traditionalCaptions);
        QVERIFY(defaults.asksBeforeExit);
        std::set<std::int32_t> withRules;
        for (const PartnerRow &row : PartnerRulesTable)
            withRules.insert(row.channel);
        // The last value is the smallest 32-bit int. It is written as a subtraction because
        // 2147483648 doesn't fit an int, and a literal of a wider type would not go into one list
        // with the other ints.
        for (std::int32_t channel : {0, -6, -2147483647 - 1})
            QVERIFY(sameRules(partnerRulesFor(channel), defaults));
        // Takes each channel of ChannelTable that has no rules row, so a partner newly added there
        // is covered without touching this test.
        for (const ChannelEntry &entry : ChannelTable)
            if (!withRules.count(entry.Channel))
                QVERIFY2(sameRules(partnerRulesFor(entry.Channel), defaults),
                         qPrintable(QString::number(entry.Channel)));
    }
};

QTEST_APPLESS_MAIN(TestPartnerRules)
#include "tst_partnerrules.moc"
