// Which navigations of a page raise the before-navigation event, and which go ahead.
#include "browser/pagenavigations.h"

#include "browser/addresspolicy.h"
#include "browser/navigationforms.h"

#include <QDateTime>
#include <QDebug>
#include <QWebEnginePage>
#include <utility>

PageNavigations::PageNavigations(std::function<void(NavigationRequest &)> raise, std::function<void()> pageNavigates)
    : m_raise(std::move(raise)), m_pageNavigates(std::move(pageNavigates))
{
}

bool PageNavigations::programAsks(const QString &url, int flags, const QString &targetFrameName,
                                  const QByteArray &postData, const QString &headers)
{
    NavigationRequest request;
    request.Url = url;
    request.Flags = flags;
    request.TargetFrameName = targetFrameName;
    request.PostData = postData;
    request.Headers = headers;
    m_raise(request);
    return !request.Cancel;
}

bool PageNavigations::reported(const QJsonObject &report)
{
    NavigationRequest request = pageNavigationFromReport(report);
    const QUrl url(request.Url);
    const bool topLevel = request.TopLevel;
    m_raise(request);
    const bool cancel = request.Cancel || !pageMayOpen(url, topLevel);
    m_announced.announce(url, cancel, QDateTime::currentMSecsSinceEpoch());
    return cancel;
}

bool PageNavigations::accept(const QUrl &url, int type, bool isMainFrame)
{
    // The program's own loads announced themselves in Navigate.
    if (type == QWebEnginePage::NavigationTypeTyped)
        return true;
    // Whatever else the page does, its server's redirects included, stays
    // on the web.
    if (!pageMayOpen(url, isMainFrame)) {
        qWarning().noquote() << QStringLiteral("Veldmoor: a page's navigation to an address of scheme %1 was refused.")
                                    .arg(schemeOf(url.toString()));
        return false;
    }
    // Reloads raise nothing.
    if (type == QWebEnginePage::NavigationTypeReload)
        return true;
    if (isMainFrame && type != QWebEnginePage::NavigationTypeRedirect)
        m_pageNavigates();

    if (const std::optional<bool> announced = m_announced.take(url, QDateTime::currentMSecsSinceEpoch()))
        return *announced;
    // A server redirect continues a navigation that was already announced.
    if (type == QWebEnginePage::NavigationTypeRedirect)
        return true;
    if (!url.isValid() || url.isEmpty())
        return false;
    NavigationRequest request;
    request.Url = url.toString();
    request.TopLevel = isMainFrame;
    request.Source = NavigationSource::Other;
    if (m_lastInputAt > 0 && QDateTime::currentMSecsSinceEpoch() - m_lastInputAt <= InputLifetimeMs)
        request.LastInput = m_lastInput;
    m_raise(request);
    return !request.Cancel;
}

void PageNavigations::inputTaken(const DocumentOrigin &document)
{
    m_lastInput = document;
    m_lastInputAt = QDateTime::currentMSecsSinceEpoch();
}
