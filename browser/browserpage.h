#pragma once

#include <QWebEnginePage>

class WebBrowser;

// The engine page behind a WebBrowser: hands navigation decisions and new
// windows to it.
class BrowserPage : public QWebEnginePage
{
public:
    BrowserPage(QWebEngineProfile *profile, WebBrowser *browser);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage *createWindow(WebWindowType type) override;

private:
    WebBrowser *m_browser;
};
