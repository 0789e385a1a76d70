// Which navigations of a page raise the before-navigation event, and which go ahead.
#include "browser/pagenavigations.h"

#include "browser/addresspolicy.h"
#include "browser/linkscheme.h"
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
    // The engine names who started a navigation of the top page to a web
    // address when it sends the request: the event waits for that.
    if (m_judgesTopLevel && topLevel && pageMayOpen(url, true))
        return false;
    m_raise(request);
    const bool cancel = request.Cancel || !pageMayOpen(url, topLevel);
    m_announced.announce(url, topLevel, cancel, QDateTime::currentMSecsSinceEpoch());
    return cancel;
}

bool PageNavigations::accept(const QUrl &url, int type, bool isMainFrame)
{
    // The program's own loads announced themselves in Navigate.
    if (type == QWebEnginePage::NavigationTypeTyped)
        return true;
    // A partner's link: its request names its maker, and ends there (BrowserPage).
    if (isMainFrame && m_judgesTopLevel && isOfLinkScheme(url))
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
    if (isMainFrame && m_judgesTopLevel)
        return acceptJudgedTopLevel(url, type);
    if (isMainFrame && type != QWebEnginePage::NavigationTypeRedirect)
        m_pageNavigates();

    if (const std::optional<bool> announced = m_announced.take(url, isMainFrame, QDateTime::currentMSecsSinceEpoch()))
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
    m_raise(request);
    return !request.Cancel;
}

bool PageNavigations::acceptJudgedTopLevel(const QUrl &url, int type)
{
    if (type == QWebEnginePage::NavigationTypeRedirect && m_underWay && isWebAddress(url))
        return acceptServerRedirect(url);
    // The request is judged once the engine names who started it (judge).
    if (isWebAddress(url) && type != QWebEnginePage::NavigationTypeBackForward) {
        if (type != QWebEnginePage::NavigationTypeRedirect)
            m_pageNavigates();
        return true;
    }
    // Its handlers hear of it, and may say why it goes nowhere.
    NavigationRequest request;
    request.Url = url.toString();
    request.Source = NavigationSource::Other;
    m_raise(request);
    return false;
}

// The engine sends a redirected request before the interceptor hears of it:
// the redirect is judged here, before the engine follows it, as part of the
// navigation under way, which keeps the document that started it.
bool PageNavigations::acceptServerRedirect(const QUrl &url)
{
    m_redirect = url.toString();
    if (m_underWay->isEmpty())
        return true;
    NavigationRequest request;
    request.Url = url.toString();
    request.Source = NavigationSource::Initiator;
    request.Maker = {*m_underWay, false, {}};
    m_raise(request);
    if (request.Cancel)
        m_redirect.clear();
    return !request.Cancel;
}

bool PageNavigations::judge(const QString &address, int type, const QUrl &initiator, const QByteArray &postData,
                            const QString &headers)
{
    // The request of a redirect judged as the engine followed it.
    if (!m_redirect.isEmpty() && m_redirect == address && m_underWay && *m_underWay == initiator) {
        m_redirect.clear();
        return true;
    }
    m_redirect.clear();
    // The program's loads raised the event when it asked for them, and a
    // reload goes where the page already is; their redirects keep their type.
    if (type == QWebEnginePage::NavigationTypeTyped || type == QWebEnginePage::NavigationTypeReload) {
        m_underWay = QUrl();
        return true;
    }
    NavigationRequest request;
    request.Url = address;
    request.PostData = postData;
    request.Headers = headers;
    request.Source = NavigationSource::Initiator;
    request.Maker = {initiator, false, {}};
    m_raise(request);
    if (!request.Cancel)
        m_underWay = initiator;
    return !request.Cancel;
}

void PageNavigations::topLevelSettled()
{
    m_underWay.reset();
    m_redirect.clear();
}
