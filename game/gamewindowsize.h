// The game window's size state: maximised or not, the work area it sizes itself in, and its frame.
#pragma once

#include "controls/windowframe.h"
#include "game/windowsizes.h"

#include <QMargins>
#include <QPoint>
#include <QRect>

// One owner for the window's size: the window changes it through SetWindowSize,
// its chrome only reads it.
class GameWindowSize
{
public:
    // The frame around the title bar and the page: it is where the window resizes.
    static QMargins frameMargins() { return {kFrameWidth, kFrameWidth, kFrameWidth, kFrameWidth}; }

    // Sizes in `workArea` from now on, at the normal size's ratio and not maximised.
    void reset(const QRect &workArea);
    // A SetWindowSize mode: keeps the new maximised flag, returns where the window goes.
    WindowSizing apply(int mode);

    bool Maximized() const { return m_maximized; }
    int WorkAreaWidth() const { return m_workAreaWidth; }
    int WorkAreaHeight() const { return m_workAreaHeight; }
    QPoint WorkAreaOrigin() const { return m_workAreaOrigin; }
    QRect workArea() const { return QRect(m_workAreaOrigin, QSize(m_workAreaWidth, m_workAreaHeight)); }
    float SizeRatio() const { return m_sizeRatio; }

private:
    bool m_maximized = false;
    int m_workAreaWidth = 0;
    int m_workAreaHeight = 0;
    QPoint m_workAreaOrigin; // where the work area starts on the screen
    float m_sizeRatio = 0.0f;
};
