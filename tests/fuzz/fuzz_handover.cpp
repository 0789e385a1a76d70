// The login page's hand-over read from any address the page can navigate to.
#include "browser/addresspolicy.h"
#include "launcher/handover.h"
#include "tests/fuzz/fuzzcheck.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view address(reinterpret_cast<const char *>(data), size);
    const HandOverKind kind = handOverBeforeNavigate(address);
    FUZZ_CHECK(hasLoadGameMarker(address) == (kind == HandOverKind::LoadGame));
    if (kind == HandOverKind::None)
        FUZZ_CHECK(address.find(OpenModeMarker) == std::string_view::npos);

    const std::string game = gameAddressOf(address);
    const std::size_t prefix = 1 + LoadGameMarker.size();
    FUZZ_CHECK(size > prefix ? game == address.substr(prefix) : game.empty());

    // Whatever the page wrote, a hand-over it makes goes only to the web, and
    // what is sent again only to its own site.
    const QString url = QString::fromUtf8(address.data(), qsizetype(address.size()));
    const QUrl page(QStringLiteral("http://www.partner.example/login"));
    if (const auto request = handOverBeforeNavigate(1, url, 0, QByteArrayLiteral("a=1"), QString())) {
        if (checkHandOver(*request, NavigationSource::Page, page, true, page) == HandOverRefusal::None) {
            const QUrl target(request->start.address);
            FUZZ_CHECK(request->start.address.isEmpty() || isWebAddress(target));
            FUZZ_CHECK(request->start.address.isEmpty() || sameSite(target, page));
        }
        FUZZ_CHECK(checkHandOver(*request, NavigationSource::Other, page, true, page) != HandOverRefusal::None);
    }
    return 0;
}
