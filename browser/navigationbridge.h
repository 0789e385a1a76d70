#pragma once

#include <QByteArray>
#include <QHash>
#include <QWebEngineScript>
#include <QWebEngineUrlSchemeHandler>

struct PageEvents;

// Carries reports from the program's script in each frame (navigations,
// sub-frame documents) to the page they belong to. The script reaches it
// with synchronous requests on a scheme of our own; a request without this
// run's random token is refused, so a page cannot speak for the program.
class NavigationBridge : public QWebEngineUrlSchemeHandler
{
public:
    explicit NavigationBridge(QObject *parent);

    static QByteArray urlScheme();

    int attach(PageEvents *page);
    void detach(int pageId);
    // The script that reports each frame of the attached page `pageId`.
    QWebEngineScript frameScript(int pageId) const;

    void requestStarted(QWebEngineUrlRequestJob *job) override;

private:
    QString m_token;
    QHash<int, PageEvents *> m_pages;
    int m_nextId = 1;
};
