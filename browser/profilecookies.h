#pragma once

#include <QDateTime>
#include <QList>
#include <QNetworkCookie>
#include <QObject>

class QWebEngineCookieStore;
class QWebEngineProfile;

// The cookies of an engine profile as the program last heard of them. The
// store only tells its cookies through signals, so the list is attached to the
// profile once, early, and follows it from then on.
class ProfileCookies : public QObject
{
    Q_OBJECT
public:
    // The profile's list, attached on first use.
    static ProfileCookies *of(QWebEngineProfile *profile);

    const QList<QNetworkCookie> &cookies() const { return m_cookies; }
    // When the store last told of a cookie it keeps on disk, added, changed
    // or removed; invalid when it never has. Session cookies live in memory
    // only.
    const QDateTime &lastChange() const { return m_lastChange; }
    void remove(const QNetworkCookie &cookie);

private:
    explicit ProfileCookies(QWebEngineProfile *profile);
    void noteChange(const QNetworkCookie &cookie);

    QWebEngineCookieStore *m_store;
    QList<QNetworkCookie> m_cookies;
    QDateTime m_lastChange;
};
