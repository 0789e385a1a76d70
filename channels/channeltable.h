#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// How a quick link of the launcher is opened.
enum class LinkOpenMode {
    OpenInShell,      // the desktop's default handler for the address's scheme
    OpenByPageScript, // window.open(...) run in the launcher's current page
    OpenInLauncher,   // the launcher's own browser navigates
};

struct QuickLink {
    std::string_view Address;
    LinkOpenMode Mode;
};

struct ChannelEntry {
    std::int32_t Channel;
    std::optional<std::string_view> LoginUrl;
    std::optional<QuickLink> SiteLink;
    std::optional<QuickLink> RechargeLink;
    std::optional<QuickLink> ServiceLink;
    std::optional<QuickLink> ForumLink;
};

// The four link columns of a row, in the order of the launcher's buttons.
enum class LinkColumn { SiteLink, RechargeLink, ServiceLink, ForumLink };

// Built in from the channel data file at build time, sorted by channel number.
extern const std::span<const ChannelEntry> ChannelTable;

// The row of a channel number, or nullptr when it has none.
const ChannelEntry *FindChannelEntry(std::int32_t channel);

// The cell of a row for one column; empty when the row has no such link.
const std::optional<QuickLink> &linkOf(const ChannelEntry &entry, LinkColumn column);
