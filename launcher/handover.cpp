#include "launcher/handover.h"

#include "platform/codepage.h"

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

bool ShowsLoadingNotice(bool pending, const QString &completed, const QString &page)
{
    return ShowsLoadingNotice(pending, std::string_view(ToAnsi(completed)), std::string_view(ToAnsi(page)));
}

std::optional<HandOverRequest> HandOverBeforeNavigate(std::int32_t channel, const QString &url, int flags,
                                                      const QByteArray &postData, const QString &headers)
{
    const std::string address = ToAnsi(url);
    switch (HandOverBeforeNavigate(address)) {
    case HandOverKind::LoadGame:
        return HandOverRequest{ClaimStep::AfterLeaving,
                               {.channel = channel,
                                .address = FromAnsi(GameAddressOf(address)),
                                .kind = StartKind::WithRequest,
                                .flags = flags,
                                .postData = postData,
                                .headers = headers}};
    case HandOverKind::OpenMode:
        return HandOverRequest{ClaimStep::BeforeLeaving, {.channel = channel, .address = FromAnsi(address)}};
    case HandOverKind::None:
        break;
    }
    return std::nullopt;
}

std::optional<HandOverRequest> HandOverOnCompletion(std::int32_t channel, const QString &url)
{
    const std::string address = ToAnsi(url);
    if (!HasLoadGameMarker(address))
        return std::nullopt;
    return HandOverRequest{ClaimStep::Never, {.channel = channel, .address = FromAnsi(GameAddressOf(address))}};
}
