#include "channels/channeltable.h"

#include <algorithm>

const ChannelEntry *FindChannelEntry(std::int32_t channel)
{
    const auto it = std::lower_bound(ChannelTable.begin(), ChannelTable.end(), channel,
                                     [](const ChannelEntry &e, std::int32_t n) { return e.Channel < n; });
    return it != ChannelTable.end() && it->Channel == channel ? &*it : nullptr;
}

const std::optional<QuickLink> &linkOf(const ChannelEntry &entry, LinkColumn column)
{
    switch (column) {
    case LinkColumn::SiteLink:
        return entry.SiteLink;
    case LinkColumn::RechargeLink:
        return entry.RechargeLink;
    case LinkColumn::ServiceLink:
        return entry.ServiceLink;
    case LinkColumn::ForumLink:
        break;
    }
    return entry.ForumLink;
}
