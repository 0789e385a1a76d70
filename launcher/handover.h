#pragma once

#include "browser/navigationrequest.h"
#include "game/startrules.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The login page's hand-over, read from an address as 8-bit text in the
// system code page. Searches are byte-wise and case-sensitive.

// One character, this marker and the game address make a load-game link:
// the marker counts only there, whatever the character before it.
inline constexpr std::string_view LoadGameMarker = "lient://loadgame|";
// An ordinary address carrying this anywhere is itself the game address.
inline constexpr std::string_view OpenModeMarker = "openmode=1";

enum class HandOverKind { None, LoadGame, OpenMode };

// What an address asks for before it is navigated: a load-game link wins over
// the open mode.
HandOverKind handOverBeforeNavigate(std::string_view address);

bool isLoadGameLink(std::string_view address);

// The game address of a load-game link: what follows the marker.
std::string gameAddressOf(std::string_view address);

// Whether a completed navigation brings the loading notice: only the first
// blank page's own completion, while the notice is pending. A blank frame of
// a partner's page never does: the notice would be written over that page.
bool showsLoadingNotice(bool pending, std::string_view completed, std::string_view page);

// The same, on the addresses as the browser control gives them.
bool showsLoadingNotice(bool pending, const QString &completed, const QString &page);

// When a hand-over claims the login page's navigation: cancels it and sets
// GameStarted. Only a navigation not yet made can be claimed.
enum class ClaimStep {
    Never,         // on completion
    BeforeLeaving, // open mode: before the login page goes to the blank page
    AfterLeaving,  // load-game link: after it
};

// What a hand-over starts the game with: WithRequest sends the login page's
// intercepted request again, with the flags, post data and headers below;
// AtUrl navigates to the address alone.
struct GameStartRequest {
    std::int32_t channel = 0;
    QString address{};
    StartKind kind = StartKind::AtUrl;
    int flags = 0;
    QByteArray postData{};
    QString headers{};
};

// One hand-over: how it claims the navigation and what it starts the game with.
struct HandOverRequest {
    ClaimStep claim = ClaimStep::Never;
    GameStartRequest start;
};

// The hand-over a navigation of the login page asks for before it is made
// (re-sending its flags, post data and headers for a load-game link), or none.
// Characters of the address outside the system code page reach the game
// address replaced.
std::optional<HandOverRequest> handOverBeforeNavigate(std::int32_t channel, const QString &url, int flags,
                                                      const QByteArray &postData, const QString &headers);

// The hand-over a completed navigation asks for: a load-game link that was
// not cancelled starts the game at its game address; the open mode does not
// count here.
std::optional<HandOverRequest> handOverOnCompletion(std::int32_t channel, const QString &url);

// Why a hand-over does not go ahead.
enum class HandOverRefusal {
    None,
    Scheme, // the game address is neither a web address nor empty
    Maker,  // made by a stranger to the partner, or by a document the control cannot name
};

// Whether the hand-over a navigation asks for goes ahead. The game window
// loads only web addresses, or nothing for an empty one. The program's own
// navigations hand over; a page's only when the partner made them (see
// isPartnerDocument), to whichever site the partner sends its game: many keep
// their login and their game servers on sites of their own.
HandOverRefusal checkHandOver(const HandOverRequest &request, const NavigationRequest &navigation, const QUrl &topPage);

// The one line a refusal leaves in the log: the rule that refused it, and who
// asked for it.
QString handOverRefusalNote(HandOverRefusal refusal, const QString &gameAddress, const NavigationRequest &navigation);
