// The login page's hand-over read from any address the page can navigate to.
#include "launcher/handover.h"
#include "tests/fuzz/fuzzcheck.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view address(reinterpret_cast<const char *>(data), size);
    const HandOverKind kind = HandOverBeforeNavigate(address);
    FUZZ_CHECK(HasLoadGameMarker(address) == (kind == HandOverKind::LoadGame));
    if (kind == HandOverKind::None)
        FUZZ_CHECK(address.find(OpenModeMarker) == std::string_view::npos);

    const std::string game = GameAddressOf(address);
    const std::size_t prefix = 1 + LoadGameMarker.size();
    FUZZ_CHECK(size > prefix ? game == address.substr(prefix) : game.empty());
    return 0;
}
