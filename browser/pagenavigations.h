// Which navigations of a page raise the before-navigation event, and which go ahead.
#pragma once

#include "browser/announcednavigations.h"
#include "browser/navigationrequest.h"

#include <functional>

class QJsonObject;

// The navigations a page starts, from the frame script's reports and the
// engine's questions: each raises the before-navigation event once, before it
// starts; server redirects and reloads raise none.
class PageNavigations
{
public:
    // `raise` raises the event; `pageNavigates` hears of each top-level
    // navigation the page starts itself.
    PageNavigations(std::function<void(NavigationRequest &)> raise, std::function<void()> pageNavigates);

    // The program asks for a navigation of the top level: whether it may go ahead.
    bool programAsks(const QString &url, int flags, const QString &targetFrameName, const QByteArray &postData,
                     const QString &headers);
    // The frame script reports a navigation: whether it is cancelled.
    bool reported(const QJsonObject &report);
    // The engine asks whether a navigation (of its `type`) may go ahead.
    bool accept(const QUrl &url, int type, bool isMainFrame);
    // The frame script reports the player's click or key press in its document.
    void inputTaken(const DocumentOrigin &document);

    // How long after the player's input the engine lets a frame of another
    // origin send the top page on.
    static constexpr qint64 InputLifetimeMs = 5000;

private:
    std::function<void(NavigationRequest &)> m_raise;
    std::function<void()> m_pageNavigates;
    AnnouncedNavigations m_announced;
    DocumentOrigin m_lastInput;
    qint64 m_lastInputAt = 0;
};
