#include "browser/browserpage.h"

#include "browser/webbrowser.h"

BrowserPage::BrowserPage(QWebEngineProfile *profile, WebBrowser *browser)
    : QWebEnginePage(profile, browser), m_browser(browser)
{
}

bool BrowserPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    return m_browser->acceptNavigation(url, type, isMainFrame);
}

QWebEnginePage *BrowserPage::createWindow(WebWindowType)
{
    return m_browser->createPopup();
}
