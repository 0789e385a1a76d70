#include "browser/browserpage.h"

#include "browser/pageevents.h"
#include "browser/pagepermissions.h"

#include <QWebEngineCertificateError>
#include <QWebEngineUrlRequestInterceptor>
#include <utility>

namespace {

// Sees each request of the page as the engine is about to send it. The page
// hears of a top-level one from the event loop: by then the engine has passed
// the request on, and whatever the page does next cannot hold it up.
class TopLevelRequests : public QWebEngineUrlRequestInterceptor
{
public:
    TopLevelRequests(QObject *page, PageEvents *events) : QWebEngineUrlRequestInterceptor(page), m_events(events) {}

    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        if (info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame)
            QMetaObject::invokeMethod(
                parent(), [events = m_events] { events->topLevelRequestSent(); }, Qt::QueuedConnection);
    }

private:
    PageEvents *m_events;
};

} // namespace

BrowserPage::BrowserPage(QWebEngineProfile *profile, PageEvents *events, QObject *parent)
    : QWebEnginePage(profile, parent), m_events(events)
{
    denyPagePermissions(*this);
    // A page whose certificate does not check out is not shown.
    connect(this, &QWebEnginePage::certificateError, this,
            [](QWebEngineCertificateError error) { error.rejectCertificate(); });
}

void BrowserPage::watchTopLevelRequests(bool watch)
{
    if (watch == watchesTopLevelRequests())
        return;
    if (watch) {
        m_requestWatch = new TopLevelRequests(this, m_events);
        setUrlRequestInterceptor(m_requestWatch);
    } else {
        setUrlRequestInterceptor(nullptr);
        delete std::exchange(m_requestWatch, nullptr);
    }
}

bool BrowserPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    return m_events->acceptNavigation(url, type, isMainFrame);
}

QWebEnginePage *BrowserPage::createWindow(WebWindowType)
{
    return m_events->createPopup();
}
