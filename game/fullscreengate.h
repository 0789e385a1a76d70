// Which of the game page's full-screen requests the game window grants.
#pragma once

#include <QElapsedTimer>
#include <QEvent>
#include <optional>

// The player's last input on the page.
enum class PageInput {
    None,  // none yet
    Key,   // a key pressed or let go
    Click, // a mouse button pressed or let go, or a tap
};

// How long after the player's click the page may still enter full screen: as
// long as the engine lets a page use the player's activation.
inline constexpr qint64 kClickGrantMs = 5000;

// The player's input that an event on the page is, if any.
std::optional<PageInput> pageInputOf(QEvent::Type type);

// Leaving full screen, and a request that changes nothing, are always
// granted. Entering is granted only on the player's click on the page a
// moment before: a game's key must not throw the player into full screen.
bool grantsFullScreen(bool toggleOn, bool inFullScreen, PageInput lastInput, qint64 sinceInputMs);

// Keeps the player's last input on the page and answers the page's requests by it.
class FullScreenGate
{
public:
    // An event that reached the page.
    void note(QEvent::Type type);
    bool grants(bool toggleOn, bool inFullScreen);

private:
    PageInput m_lastInput = PageInput::None;
    QElapsedTimer m_sinceInput;
    bool m_refusalSaid = false;
};
