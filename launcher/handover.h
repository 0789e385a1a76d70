#pragma once

#include <string>
#include <string_view>

// The login page's hand-over, read from an address as 8-bit text in the
// system code page. Searches are byte-wise and case-sensitive; a marker
// counts wherever it occurs.

// One character, this marker and the game address make a load-game link.
inline constexpr std::string_view LoadGameMarker = "lient://loadgame|";
// An ordinary address carrying this is itself the game address.
inline constexpr std::string_view OpenModeMarker = "openmode=1";

enum class HandOverKind { None, LoadGame, OpenMode };

// What an address asks for before it is navigated: a load-game link wins over
// the open mode.
HandOverKind HandOverBeforeNavigate(std::string_view address);

bool HasLoadGameMarker(std::string_view address);

// The game address of a load-game link: the address without its first 18
// bytes (one character and the marker), wherever the marker was found.
std::string GameAddressOf(std::string_view address);

// Whether a completed navigation brings the loading notice: only the first
// blank page's own completion, while the notice is pending. A blank frame of
// a partner's page never does: the notice would be written over that page.
bool ShowsLoadingNotice(bool pending, std::string_view completed, std::string_view page);
