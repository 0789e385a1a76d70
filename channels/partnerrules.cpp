// The partner rules table: one row per channel with rules of its own.
#include "channels/partnerrules.h"

namespace {

struct PartnerRow {
    std::int32_t channel;
    PartnerRules rules;
};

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

constexpr PartnerRules kDefaultRules;

} // namespace

const PartnerRules &PartnerRulesFor(std::int32_t channel)
{
    for (const PartnerRow &row : kPartnerRows)
        if (row.channel == channel)
            return row.rules;
    return kDefaultRules;
}
