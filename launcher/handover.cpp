#include "launcher/handover.h"

#include "browser/addresspolicy.h"
#include "platform/codepage.h"

namespace {
constexpr std::size_t kLoadGamePrefixBytes = 1 + LoadGameMarker.size();
}

bool hasLoadGameMarker(std::string_view address)
{
    return address.find(LoadGameMarker) != std::string_view::npos;
}

HandOverKind handOverBeforeNavigate(std::string_view address)
{
    if (hasLoadGameMarker(address))
        return HandOverKind::LoadGame;
    if (address.find(OpenModeMarker) != std::string_view::npos)
        return HandOverKind::OpenMode;
    return HandOverKind::None;
}

std::string gameAddressOf(std::string_view address)
{
    if (address.size() <= kLoadGamePrefixBytes)
        return {};
    return std::string(address.substr(kLoadGamePrefixBytes));
}

bool showsLoadingNotice(bool pending, std::string_view completed, std::string_view page)
{
    return pending && completed == "about:blank" && page == "about:blank";
}

bool showsLoadingNotice(bool pending, const QString &completed, const QString &page)
{
    return showsLoadingNotice(pending, std::string_view(toAnsi(completed)), std::string_view(toAnsi(page)));
}

std::optional<HandOverRequest> handOverBeforeNavigate(std::int32_t channel, const QString &url, int flags,
                                                      const QByteArray &postData, const QString &headers)
{
    const std::string address = toAnsi(url);
    switch (handOverBeforeNavigate(address)) {
    case HandOverKind::LoadGame:
        return HandOverRequest{ClaimStep::AfterLeaving,
                               {.channel = channel,
                                .address = fromAnsi(gameAddressOf(address)),
                                .kind = StartKind::WithRequest,
                                .flags = flags,
                                .postData = postData,
                                .headers = headers}};
    case HandOverKind::OpenMode:
        return HandOverRequest{ClaimStep::BeforeLeaving, {.channel = channel, .address = fromAnsi(address)}};
    case HandOverKind::None:
        break;
    }
    return std::nullopt;
}

std::optional<HandOverRequest> handOverOnCompletion(std::int32_t channel, const QString &url)
{
    const std::string address = toAnsi(url);
    if (!hasLoadGameMarker(address))
        return std::nullopt;
    return HandOverRequest{ClaimStep::Never, {.channel = channel, .address = fromAnsi(gameAddressOf(address))}};
}

HandOverRefusal checkHandOver(const HandOverRequest &request, NavigationSource source, const QUrl &maker, bool topLevel,
                              const QUrl &topPage)
{
    const QString &game = request.start.address;
    if (!game.isEmpty() && !isWebAddress(QUrl(game)))
        return HandOverRefusal::Scheme;
    switch (source) {
    case NavigationSource::Program:
        return HandOverRefusal::None;
    case NavigationSource::Other:
        return HandOverRefusal::Maker;
    case NavigationSource::Page:
        break;
    }
    if (!topLevel && !sameSite(maker, topPage))
        return HandOverRefusal::Maker;
    const bool resent = request.claim == ClaimStep::BeforeLeaving || !request.start.postData.isEmpty();
    if (resent && !game.isEmpty() && !sameSite(QUrl(game), maker))
        return HandOverRefusal::Site;
    return HandOverRefusal::None;
}

QString handOverRefusalNote(HandOverRefusal refusal, const QString &gameAddress)
{
    switch (refusal) {
    case HandOverRefusal::Scheme:
        return QStringLiteral("Veldmoor: the hand-over to a game address of scheme %1 was refused.")
            .arg(schemeOf(gameAddress));
    case HandOverRefusal::Maker:
        return QStringLiteral("Veldmoor: a hand-over from a frame of another site was refused.");
    case HandOverRefusal::Site:
        return QStringLiteral("Veldmoor: a hand-over that would send a page's request to %1 was refused.")
            .arg(QUrl(gameAddress).host());
    case HandOverRefusal::None:
        break;
    }
    return {};
}
