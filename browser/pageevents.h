#pragma once

#include <QByteArray>

class QJsonObject;
class QRect;
class QUrl;
class QWebEnginePage;

// What one page reports to the control that shows it: the engine page asks it
// about navigations and new windows and tells it of its top-level requests,
// the navigation bridge hands it the frame script's reports. Lets the page
// and the bridge stay below the control.
class PageEvents
{
public:
    // A frame script's report; the answer goes back to the script.
    virtual QByteArray frameReport(const QJsonObject &report) = 0;
    // Before the engine starts a navigation: whether it may go ahead.
    virtual bool acceptNavigation(const QUrl &url, int type, bool isMainFrame) = 0;
    // A script or a link opens a window, on the player's click or not, at
    // the place asked for (empty for none): the page to show in it, or none.
    virtual QWebEnginePage *createPopup(bool userInitiated, const QRect &geometry) = 0;
    // The request of a top-level navigation has gone to the network; called
    // from the event loop, once the engine has passed the request on.
    virtual void topLevelRequestSent() = 0;

protected:
    ~PageEvents() = default;
};
