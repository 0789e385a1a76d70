// The partner rules table: one row per channel with rules of its own.
#include "channels/partnerrules.h"

#include "channelnumbers.h"

#include <algorithm>

namespace {

constexpr PartnerRow kPartnerRows[] = {
    {6, {.startsMaximisedWithoutTitle = true}},
    {10, {.hidesLauncherScrollbarsOnDownload = true}},
    {40, {.makesDesktopShortcut = false}},
    {116, {.desktopShortcutName = "Veldmoor"}},
    {134, {.makesDesktopShortcut = false}},
    {887, {.keepsClearCacheOnRequestStart = false, .asksBeforeExit = false}},
    {896, {.keepsClearCacheOnRequestStart = false, .asksBeforeExit = false}},
    {974, {.launcherCaption = "Caldrith", .keepsClearCacheOnAddressStart = true, .traditionalCaptions = true}},
};

// Checked while compiling: every row is for a channel of the channel table.
// The test mode and negative numbers never have a row there.
static_assert(std::ranges::all_of(kPartnerRows, [](const PartnerRow &row) { return row.channel > 0; }),
              "a partner rule names the test mode or a negative channel");

// The first row's channel that the channel table lacks, or 0.
constexpr std::int32_t channelWithoutEntry()
{
    for (const PartnerRow &row : kPartnerRows)
        if (std::ranges::find(kChannelNumbers, row.channel) == kChannelNumbers.end())
            return row.channel;
    return 0;
}
static_assert(channelWithoutEntry() == 0, "a partner rule names a channel that the channel table has no row for");

constexpr PartnerRules kDefaultRules;

} // namespace

const std::span<const PartnerRow> PartnerRulesTable{kPartnerRows};

const PartnerRules &partnerRulesFor(std::int32_t channel)
{
    for (const PartnerRow &row : kPartnerRows)
        if (row.channel == channel)
            return row.rules;
    return kDefaultRules;
}
