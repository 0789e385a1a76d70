#include "game/zoomsteps.h"

#include <algorithm>

namespace {

// One notch of a mouse wheel, in eighths of a degree.
constexpr int kNotch = 120;

} // namespace

bool isZoomStep(int percent)
{
    return std::find(kZoomSteps.begin(), kZoomSteps.end(), percent) != kZoomSteps.end();
}

int zoomedIn(int percent)
{
    const auto above = std::upper_bound(kZoomSteps.begin(), kZoomSteps.end(), percent);
    return above == kZoomSteps.end() ? kZoomSteps.back() : *above;
}

int zoomedOut(int percent)
{
    const auto below = std::lower_bound(kZoomSteps.begin(), kZoomSteps.end(), percent);
    return below == kZoomSteps.begin() ? kZoomSteps.front() : *(below - 1);
}

int WheelZoom::turn(int delta)
{
    // A turn back starts counting afresh.
    if ((delta > 0 && m_pending < 0) || (delta < 0 && m_pending > 0))
        m_pending = 0;
    m_pending += delta;
    if (m_pending >= kNotch) {
        m_pending -= kNotch;
        return 1;
    }
    if (m_pending <= -kNotch) {
        m_pending += kNotch;
        return -1;
    }
    return 0;
}
