// The launcher's and the game window's hit tests over any pointer position
// and window geometry the window system can report.
#include "game/framehittest.h"
#include "launcher/hittest.h"
#include "tests/fuzz/fuzzcheck.h"

#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>

namespace {

// Qt keeps window sizes below QWIDGETSIZE_MAX (2^24 - 1) and positions within
// the same reach, so the sums in the tests never leave int.
constexpr int kReach = (1 << 24) - 1;

int coordinate(FuzzedDataProvider &in)
{
    return in.ConsumeIntegralInRange(-kReach, kReach);
}

int length(FuzzedDataProvider &in)
{
    return in.ConsumeIntegralInRange(0, kReach);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    const int x = coordinate(in), y = coordinate(in), left = coordinate(in), top = coordinate(in);
    const int width = length(in), height = length(in);
    const bool maximized = in.ConsumeBool();

    const FrameHit launcher = launcherHitTest(x, y, left, top, width, height);
    FUZZ_CHECK(launcher == FrameHit::None || launcher == FrameHit::Caption || launcher == FrameHit::Right
               || launcher == FrameHit::Bottom || launcher == FrameHit::BottomRight);
    if (left <= x && x < left + width - 2 && top <= y && y < top + height - 2)
        FUZZ_CHECK(launcher == FrameHit::Caption);

    const FrameHit frame = hitTestFrame(x, y, QRect(left, top, width, height), maximized);
    switch (frame) {
    case FrameHit::None:
    case FrameHit::Left:
    case FrameHit::Right:
    case FrameHit::Top:
    case FrameHit::TopLeft:
    case FrameHit::TopRight:
    case FrameHit::Bottom:
    case FrameHit::BottomLeft:
    case FrameHit::BottomRight:
        break;
    case FrameHit::Caption:
        FUZZ_CHECK(!maximized);
        break;
    default:
        FUZZ_CHECK(false);
    }
    return 0;
}
