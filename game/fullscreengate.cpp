// Which of the game page's full-screen requests the game window grants.
#include "game/fullscreengate.h"

#include <QDebug>
#include <utility>

std::optional<PageInput> pageInputOf(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return PageInput::Key;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
    case QEvent::TouchEnd:
        return PageInput::Click;
    default:
        return std::nullopt;
    }
}

bool grantsFullScreen(bool toggleOn, bool inFullScreen, PageInput lastInput, qint64 sinceInputMs)
{
    if (!toggleOn || inFullScreen)
        return true;
    return lastInput == PageInput::Click && sinceInputMs >= 0 && sinceInputMs <= kClickGrantMs;
}

void FullScreenGate::note(QEvent::Type type)
{
    if (const std::optional<PageInput> input = pageInputOf(type)) {
        m_lastInput = *input;
        m_sinceInput.start();
    }
}

bool FullScreenGate::grants(bool toggleOn, bool inFullScreen)
{
    const qint64 since = m_sinceInput.isValid() ? m_sinceInput.elapsed() : -1;
    if (grantsFullScreen(toggleOn, inFullScreen, m_lastInput, since)) {
        if (toggleOn)
            m_refusalSaid = false;
        return true;
    }
    // Once until the next full screen: a page may ask on every key.
    if (!std::exchange(m_refusalSaid, true))
        qWarning("Veldmoor: full screen refused to the game page: asked without the player's click");
    return false;
}
