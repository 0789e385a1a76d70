#include "game/startrules.h"

#include "platform/codepage.h"

#include <string_view>

StartOptions addressOptions(const PartnerRules &rules, const QString &address)
{
    if (rules.startsMaximisedWithoutTitle)
        return {true, true};
    return {address.contains(QLatin1String("windowsize=max"), Qt::CaseSensitive),
            address.contains(QLatin1String("titlemode=hide"), Qt::CaseSensitive)};
}

bool hidesClearCacheItem(StartKind kind, const PartnerRules &rules)
{
    return kind == StartKind::WithRequest ? !rules.keepsClearCacheOnRequestStart : !rules.keepsClearCacheOnAddressStart;
}

QStringList traditionalCaptions(const char *codePage)
{
    // 刷新, 隱藏/顯示, 清理快取, 退出, 打開, 靜音, 放大, 縮小, 實際大小 (100%), 截圖, 縮放 in code page 936.
    static constexpr std::string_view kCaptions[] = {
        "\xcb\xa2\xd0\xc2",
        "\xeb\x5b\xb2\xd8/\xef\x40\xca\xbe",
        "\xc7\xe5\xc0\xed\xbf\xec\xc8\xa1",
        "\xcd\xcb\xb3\xf6",
        "\xb4\xf2\xe9\x5f",
        "\xec\x6f\xd2\xf4",
        "\xb7\xc5\xb4\xf3",
        "\xbf\x73\xd0\xa1",
        "\x8c\x8d\xeb\x48\xb4\xf3\xd0\xa1 (100%)",
        "\xbd\xd8\x88\x44",
        "\xbf\x73\xb7\xc5",
    };
    QStringList captions;
    for (std::string_view bytes : kCaptions)
        captions << fromCodePage(bytes, codePage);
    return captions;
}
