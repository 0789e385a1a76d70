#include "launcher/handover.h"

namespace {
constexpr std::size_t kLoadGamePrefixBytes = 1 + LoadGameMarker.size();
}

bool HasLoadGameMarker(std::string_view address)
{
    return address.find(LoadGameMarker) != std::string_view::npos;
}

HandOverKind HandOverBeforeNavigate(std::string_view address)
{
    if (HasLoadGameMarker(address))
        return HandOverKind::LoadGame;
    if (address.find(OpenModeMarker) != std::string_view::npos)
        return HandOverKind::OpenMode;
    return HandOverKind::None;
}

std::string GameAddressOf(std::string_view address)
{
    if (address.size() <= kLoadGamePrefixBytes)
        return {};
    return std::string(address.substr(kLoadGamePrefixBytes));
}

bool ShowsLoadingNotice(bool pending, std::string_view completed, std::string_view page)
{
    return pending && completed == "about:blank" && page == "about:blank";
}
