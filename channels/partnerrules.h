#pragma once

// The partner rules: what a channel does differently from the rest beyond its
// row of links in the channel table. A partner with a rule of its own is one
// row of PartnerRulesTable in partnerrules.cpp; the build stops on a row for a
// channel the channel table lacks.

#include <cstdint>
#include <span>

struct PartnerRules {
    // The game window takes its maximised size and hides its title text at
    // start, whatever the game address asks.
    bool startsMaximisedWithoutTitle = false;
    // A completed download in the launcher's page hides the page's scroll bars.
    bool hidesLauncherScrollbarsOnDownload = false;
    // The launcher's caption after its login page is requested; none keeps it.
    const char *launcherCaption = nullptr;
    bool makesDesktopShortcut = true;
    // The desktop shortcut's name; none names it after the program file.
    const char *desktopShortcutName = nullptr;
    // The clear-cache item after a start that re-sends the login page's request,
    // and after a start at a plain game address.
    bool keepsClearCacheOnRequestStart = true;
    bool keepsClearCacheOnAddressStart = false;
    // The game window's menus in Traditional Chinese.
    bool traditionalCaptions = false;
    // The close button and the system's close request ask the player first.
    bool asksBeforeExit = true;
};

struct PartnerRow {
    std::int32_t channel;
    PartnerRules rules;
};

// One row per channel with rules of its own.
extern const std::span<const PartnerRow> PartnerRulesTable;

// The rules of a channel; a channel without a row of its own has the defaults.
// Looked up once where a channel's number comes in (the launcher), and
// handed on from there as copies: the launcher's hand-over gives the game
// window its channel's rules with the game.
const PartnerRules &partnerRulesFor(std::int32_t channel);
