// The login page's hand-over read from any address the page can navigate to.
#include "browser/addresspolicy.h"
#include "launcher/handover.h"
#include "tests/fuzz/fuzzcheck.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view address(reinterpret_cast<const char *>(data), size);
    const HandOverKind kind = handOverBeforeNavigate(address);
    FUZZ_CHECK(isLoadGameLink(address) == (kind == HandOverKind::LoadGame));
    if (kind == HandOverKind::None)
        FUZZ_CHECK(address.find(OpenModeMarker) == std::string_view::npos);

    const std::string game = gameAddressOf(address);
    const std::size_t prefix = 1 + LoadGameMarker.size();
    FUZZ_CHECK(kind == HandOverKind::LoadGame ? game == address.substr(prefix) : game.empty());
    // The marker stands right after the link's first character.
    FUZZ_CHECK(kind != HandOverKind::LoadGame || address.find(LoadGameMarker) == 1);

    // Whatever the page wrote, a hand-over it makes goes only to the web, and
    // never for a stranger.
    const QString url = QString::fromUtf8(address.data(), qsizetype(address.size()));
    const QUrl page(QStringLiteral("http://www.partner.example/login"));
    if (const auto request = handOverBeforeNavigate(1, url, 0, QByteArrayLiteral("a=1"), QString())) {
        NavigationRequest navigation;
        navigation.Source = NavigationSource::Page;
        if (checkHandOver(*request, navigation, page) == HandOverRefusal::None)
            FUZZ_CHECK(request->start.address.isEmpty() || isWebAddress(QUrl(request->start.address)));
        navigation.Maker = {QUrl(QStringLiteral("http://ads.other.example")), false, {page}};
        FUZZ_CHECK(checkHandOver(*request, navigation, page) != HandOverRefusal::None);
        navigation.Source = NavigationSource::Initiator;
        navigation.Maker = {QUrl(QStringLiteral("http://ads.other.example")), false, {}};
        FUZZ_CHECK(checkHandOver(*request, navigation, page) != HandOverRefusal::None);
        navigation.Source = NavigationSource::Other;
        FUZZ_CHECK(checkHandOver(*request, navigation, page) != HandOverRefusal::None);
    }
    return 0;
}
