#pragma once

#include "channels/partnerrules.h"

#include <QString>
#include <QStringList>

// How the game was started: re-sending the launcher's intercepted request, or
// at a plain address.
enum class StartKind { WithRequest, AtUrl };

// What a game address and the channel ask of the game window at start.
struct StartOptions {
    bool maximize = false;
    bool hideTitle = false;
};

// A channel whose partner rules say so always maximises and hides the title;
// elsewhere the options "windowsize=max" and "titlemode=hide" count wherever
// they occur in the address, letter case exact.
StartOptions addressOptions(const PartnerRules &rules, const QString &address);

// Whether the start hides the clear-cache item N3, by the channel's partner rules.
bool hidesClearCacheItem(StartKind kind, const PartnerRules &rules);

// The Traditional Chinese captions of N1, N2, N3, N6, N7, N8, N10, N11, N12 and N13, and
// the word before the zoom level in N9, decoded from the GBK bytes
// they are kept in with the given code page.
QStringList traditionalCaptions(const char *codePage);
