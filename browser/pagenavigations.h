// Which navigations of a page raise the before-navigation event, and which go ahead.
#pragma once

#include "browser/announcednavigations.h"
#include "browser/navigationrequest.h"

#include <QUrl>
#include <functional>
#include <optional>

class QJsonObject;

// The navigations a page starts, from the frame script's reports and the
// engine's questions: each raises the before-navigation event once, before it
// starts; server redirects and reloads raise none.
//
// Where the top page's navigations are judged (judgeTopLevel), the engine
// names the document that started each of them as it is about to send its
// request: the event is raised then, once for each request of the top page
// (its server's redirects included, judged as the engine is about to follow
// them, for the document that started the navigation), and a navigation its
// handlers cancel goes no further. A navigation of the top page that sends no request (a
// blank page, the history) cannot be named: it raises the event as one of an
// unnamed maker, and is refused whatever its handlers say.
class PageNavigations
{
public:
    // `raise` raises the event; `pageNavigates` hears of each top-level
    // navigation the page starts itself.
    PageNavigations(std::function<void(NavigationRequest &)> raise, std::function<void()> pageNavigates);

    void judgeTopLevel() { m_judgesTopLevel = true; }
    bool judgesTopLevel() const { return m_judgesTopLevel; }

    // The program asks for a navigation of the top level: whether it may go ahead.
    bool programAsks(const QString &url, int flags, const QString &targetFrameName, const QByteArray &postData,
                     const QString &headers);
    // The frame script reports a navigation: whether it is cancelled.
    bool reported(const QJsonObject &report);
    // The engine asks whether a navigation (of its `type`) may go ahead.
    bool accept(const QUrl &url, int type, bool isMainFrame);
    // Where the top page's navigations are judged: the engine is about to send
    // the request of a navigation of the top page to `address` (of its
    // `type`, or of the navigation a server redirected) that the document of
    // `initiator` started, none for the program's own; a post's data and
    // headers where the engine gives them. Whether it may go.
    bool judge(const QString &address, int type, const QUrl &initiator, const QByteArray &postData = {},
               const QString &headers = {});
    // The navigation of the top page under way has brought its document, or
    // its load has ended: no redirect of its can come any more.
    void topLevelSettled();

private:
    bool acceptJudgedTopLevel(const QUrl &url, int type);
    bool acceptServerRedirect(const QUrl &url);

    std::function<void(NavigationRequest &)> m_raise;
    std::function<void()> m_pageNavigates;
    AnnouncedNavigations m_announced;
    bool m_judgesTopLevel = false;
    // The navigation of the top page whose request went out: the origin of
    // the document that started it, empty for the program's own.
    std::optional<QUrl> m_underWay;
    // Its server's redirect to this address, judged as the engine followed it.
    QString m_redirect;
};
