// The game window's size state: kept here, decided by computeWindowSize.
#include "game/gamewindowsize.h"

void GameWindowSize::reset(const QRect &workArea)
{
    m_maximized = false;
    m_workAreaOrigin = workArea.topLeft();
    m_workAreaWidth = workArea.width();
    m_workAreaHeight = workArea.height();
    m_sizeRatio = kSizeRatio;
}

WindowSizing GameWindowSize::apply(int mode)
{
    const WindowSizing sizing = computeWindowSize(mode, m_maximized, workArea(), m_sizeRatio);
    m_maximized = sizing.maximized;
    return sizing;
}
