#pragma once

#include <QWebEnginePage>

class PageEvents;

// The engine page behind a browser control: hands navigation decisions, new
// windows and the start of top-level requests to the control's page events.
class BrowserPage : public QWebEnginePage
{
public:
    BrowserPage(QWebEngineProfile *profile, PageEvents *events, QObject *parent);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage *createWindow(WebWindowType type) override;

private:
    PageEvents *m_events;
};
