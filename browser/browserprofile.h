#pragma once

#include <QObject>

class QWebEngineProfile;
class NavigationBridge;

// The program's one persistent engine profile, shared by every page: cookies
// and the HTTP cache live under the user's data and cache folders and survive
// a restart. Create one after the application object and before any browser;
// destroy it after the last browser, which flushes the cookies to disk.
class BrowserProfile : public QObject
{
public:
    BrowserProfile();
    ~BrowserProfile() override;

    // Must run before the application object is created.
    static void registerSchemes();

    static BrowserProfile *instance();
    QWebEngineProfile *profile() const { return m_profile; }
    NavigationBridge *bridge() const { return m_bridge; }

private:
    QWebEngineProfile *m_profile;
    NavigationBridge *m_bridge;
};
