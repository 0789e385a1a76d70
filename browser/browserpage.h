#pragma once

#include <QWebEnginePage>

class PageDialogs;
struct PageEvents;

class QWebEngineUrlRequestInterceptor;

// The engine page behind a browser control: hands navigation decisions, new
// windows and, while asked to, the start of top-level requests and their
// judgement to the control's page events, and shows the page's script
// dialogs.
class BrowserPage : public QWebEnginePage
{
public:
    BrowserPage(QWebEngineProfile *profile, PageEvents *events, QObject *parent);
    ~BrowserPage() override;

    void watchTopLevelRequests(bool watch);
    bool watchesTopLevelRequests() const { return m_watchesRequests; }
    // From now on, each top-level request goes to the page events' judgement
    // before it is sent, named by the document that started its navigation;
    // a refused one ends its navigation, and the page stays as it was.
    void judgeTopLevelRequests();

    // The top-level request the engine sent last, that of the load under way
    // or of the one that failed, was a POST (a redirect's method counts).
    bool sentForm() const { return m_sentForm; }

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
    bool m_watchesRequests = false;
    bool m_judgesRequests = false;
    bool m_sentForm = false;
    // Every request of the page passes it, on the user-interface thread.
    QWebEngineUrlRequestInterceptor *m_interceptor;
};
