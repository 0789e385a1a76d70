#include "launcher/handover.h"

#include "browser/addresspolicy.h"
#include "launcher/pagetrust.h"
#include "platform/codepage.h"
#include "platform/programlog.h"

namespace {
constexpr std::size_t kLoadGamePrefixBytes = 1 + LoadGameMarker.size();
}

bool isLoadGameLink(std::string_view address)
{
    return address.size() >= kLoadGamePrefixBytes && address.substr(1, LoadGameMarker.size()) == LoadGameMarker;
}

HandOverKind handOverBeforeNavigate(std::string_view address)
{
    if (isLoadGameLink(address))
        return HandOverKind::LoadGame;
    if (address.find(OpenModeMarker) != std::string_view::npos)
        return HandOverKind::OpenMode;
    return HandOverKind::None;
}

std::string gameAddressOf(std::string_view address)
{
    if (!isLoadGameLink(address))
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
    if (!isLoadGameLink(address))
        return std::nullopt;
    return HandOverRequest{ClaimStep::Never, {.channel = channel, .address = fromAnsi(gameAddressOf(address))}};
}

HandOverRefusal checkHandOver(const HandOverRequest &request, const NavigationRequest &navigation, const QUrl &topPage)
{
    const QString &game = request.start.address;
    if (!game.isEmpty() && !isWebAddress(QUrl(game)))
        return HandOverRefusal::Scheme;
    return madeByPartner(navigation, topPage) ? HandOverRefusal::None : HandOverRefusal::Maker;
}

QString handOverRefusalNote(HandOverRefusal refusal, const QString &gameAddress, const NavigationRequest &navigation)
{
    switch (refusal) {
    case HandOverRefusal::Scheme:
        return QStringLiteral("Veldmoor: the hand-over to a game address of scheme %1 was refused.")
            .arg(schemeOf(gameAddress));
    case HandOverRefusal::Maker:
        return QStringLiteral("Veldmoor: the hand-over to %1 was refused, as only the login page and frames of its "
                              "site hand over; %2 asked for it.")
            .arg(addressForLog(gameAddress), makerForLog(navigation));
    case HandOverRefusal::None:
        break;
    }
    return {};
}
