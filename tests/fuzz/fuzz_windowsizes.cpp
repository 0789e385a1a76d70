// The game window's sizes for any mode number, work area and minimum.
#include "game/windowsizes.h"
#include "tests/fuzz/fuzzcheck.h"

#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>

// Qt's largest window size, kMaxLength.
constexpr int kMaxLength = (1 << 24) - 1;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    const int mode = in.ConsumeIntegral<int>();
    const bool maximized = in.ConsumeBool();
    const QPoint origin(in.ConsumeIntegralInRange(-kMaxLength, kMaxLength),
                        in.ConsumeIntegralInRange(-kMaxLength, kMaxLength));
    const QRect workArea(origin,
                         QSize(in.ConsumeIntegralInRange(0, kMaxLength), in.ConsumeIntegralInRange(0, kMaxLength)));
    const QSize minimum(in.ConsumeIntegralInRange(0, kMaxLength), in.ConsumeIntegralInRange(0, kMaxLength));
    const float ratio = in.ConsumeProbability<float>();

    const WindowSizing sizing = computeWindowSize(mode, maximized, workArea, ratio, minimum);
    const int effective = mode == SizeToggle ? (maximized ? SizeNormal : SizeMax) : mode;
    if (effective != SizeNormal && effective != SizeMax) {
        FUZZ_CHECK(!sizing.resized && sizing.maximized == maximized);
        return 0;
    }
    FUZZ_CHECK(sizing.resized);
    FUZZ_CHECK(sizing.maximized == (effective == SizeMax));
    const QSize smallest = minimum.boundedTo(workArea.size());
    FUZZ_CHECK(sizing.geometry.width() >= smallest.width() && sizing.geometry.height() >= smallest.height());
    FUZZ_CHECK(sizing.geometry.width() >= scaledLength(workArea.width(), ratio));
    // Never beyond the work area.
    FUZZ_CHECK(sizing.geometry.left() >= workArea.left() && sizing.geometry.top() >= workArea.top());
    FUZZ_CHECK(sizing.geometry.right() <= workArea.right() && sizing.geometry.bottom() <= workArea.bottom());
    if (effective == SizeMax)
        FUZZ_CHECK(sizing.geometry == workArea);
    return 0;
}
