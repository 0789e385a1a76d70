#pragma once

#include <QByteArray>
#include <functional>

class QJsonObject;
class QByteArray;
class QRect;
class QString;
class QUrl;
class QWebEnginePage;

// What one page reports to the control that shows it: the engine page asks it
// about navigations and new windows and tells it of its top-level requests,
// the navigation bridge hands it the frame script's reports. The control
// fills these in, so the page and the bridge stay below it.
struct PageEvents {
    // A frame script's report; the answer goes back to the script.
    std::function<QByteArray(const QJsonObject &report)> frameReport;
    // Before the engine starts a navigation: whether it may go ahead.
    std::function<bool(const QUrl &url, int type, bool isMainFrame)> acceptNavigation;
    // A script or a link opens a window at `url`, on the player's click or
    // not, at the place asked for (empty for none): the page to show in it,
    // or none.
    std::function<QWebEnginePage *(bool userInitiated, const QUrl &url, const QRect &geometry)> createPopup;
    // The request of a top-level navigation has gone to the network; called
    // from the event loop, once the engine has passed the request on.
    std::function<void()> topLevelRequestSent;
    // Where the page judges its top-level navigations: the engine is about to
    // send the request of one to `address`, of `type`, that a document of
    // `initiator` started (empty for the program's own), with `postData` and
    // `headers` where the engine gives them: whether it may go.
    std::function<bool(const QString &address, int type, const QUrl &initiator, const QByteArray &postData,
                       const QString &headers)>
        judgeTopLevelRequest;
};
