#include "game/startrules.h"

#include "channels/partnerrules.h"
#include "platform/codepage.h"

#include <string_view>

StartOptions AddressOptions(std::int32_t channel, const QString &address)
{
    if (PartnerRulesFor(channel).startsMaximisedWithoutTitle)
        return {true, true};
    return {address.contains(QLatin1String("windowsize=max"), Qt::CaseSensitive),
            address.contains(QLatin1String("titlemode=hide"), Qt::CaseSensitive)};
}

bool HidesClearCacheItem(StartKind kind, std::int32_t channel)
{
    const PartnerRules &rules = PartnerRulesFor(channel);
    return kind == StartKind::WithRequest ? !rules.keepsClearCacheOnRequestStart : !rules.keepsClearCacheOnAddressStart;
}

bool UsesTraditionalCaptions(std::int32_t channel)
{
    return PartnerRulesFor(channel).traditionalCaptions;
}

QStringList TraditionalCaptions(const char *codePage)
{
    // 刷新, 隱藏/顯示, 清理快取, 退出, 打開, 靜音 in code page 936.
    static constexpr std::string_view kCaptions[] = {
        "\xcb\xa2\xd0\xc2",
        "\xeb\x5b\xb2\xd8/\xef\x40\xca\xbe",
        "\xc7\xe5\xc0\xed\xbf\xec\xc8\xa1",
        "\xcd\xcb\xb3\xf6",
        "\xb4\xf2\xe9\x5f",
        "\xec\x6f\xd2\xf4",
    };
    QStringList captions;
    for (std::string_view bytes : kCaptions)
        captions << FromCodePage(bytes, codePage);
    return captions;
}
