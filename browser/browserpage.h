#pragma once

#include <QWebEnginePage>

class PageDialogs;
struct PageEvents;

class QWebEngineUrlRequestInterceptor;

// The engine page behind a browser control: hands navigation decisions, new
// windows and, while asked to, the start of top-level requests to the
// control's page events, and shows the page's script dialogs.
class BrowserPage : public QWebEnginePage
{
public:
    BrowserPage(QWebEngineProfile *profile, PageEvents *events, QObject *parent);

    // Watching has the engine hand every request of the page, the page's
    // files included, to the user-interface thread before sending it: worth
    // it only while someone waits to hear of a top-level one.
    void watchTopLevelRequests(bool watch);
    bool watchesTopLevelRequests() const { return m_requestWatch != nullptr; }

    // The page shows a new document.
    void documentReplaced();
    PageDialogs *dialogs() const { return m_dialogs; }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    void javaScriptAlert(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptConfirm(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptPrompt(const QUrl &securityOrigin, const QString &msg, const QString &defaultValue,
                          QString *result) override;

private:
    PageEvents *m_events;
    PageDialogs *m_dialogs;
    QWebEngineUrlRequestInterceptor *m_requestWatch = nullptr;
};
