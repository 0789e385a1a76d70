#include "browser/profilecookies.h"

#include <QWebEngineCookieStore>
#include <QWebEngineProfile>

ProfileCookies *ProfileCookies::of(QWebEngineProfile *profile)
{
    if (auto *cookies = profile->findChild<ProfileCookies *>(QString(), Qt::FindDirectChildrenOnly))
        return cookies;
    return new ProfileCookies(profile);
}

ProfileCookies::ProfileCookies(QWebEngineProfile *profile) : QObject(profile), m_store(profile->cookieStore())
{
    connect(m_store, &QWebEngineCookieStore::cookieAdded, this, [this](const QNetworkCookie &cookie) {
        noteChange(cookie);
        for (QNetworkCookie &known : m_cookies)
            if (known.hasSameIdentifier(cookie)) {
                known = cookie;
                return;
            }
        m_cookies << cookie;
    });
    connect(m_store, &QWebEngineCookieStore::cookieRemoved, this, [this](const QNetworkCookie &cookie) {
        noteChange(cookie);
        m_cookies.removeIf([&](const QNetworkCookie &known) { return known.hasSameIdentifier(cookie); });
    });
    m_store->loadAllCookies();
}

void ProfileCookies::noteChange(const QNetworkCookie &cookie)
{
    if (!cookie.isSessionCookie())
        m_lastChange = QDateTime::currentDateTime();
}

void ProfileCookies::remove(const QNetworkCookie &cookie)
{
    m_store->deleteCookie(cookie);
}
