#include "browser/browserpage.h"

#include "browser/linkscheme.h"
#include "browser/pagedialogs.h"
#include "browser/pageevents.h"
#include "browser/pagepermissions.h"

#include <QIODevice>
#include <QWebEngineCertificateError>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineUrlRequestInterceptor>
#include <utility>

namespace {

// Where a refused navigation's request is sent instead: the engine asks
// whether the page may follow that redirect, and the answer no ends the
// navigation where a blocked request would show an error page in place of
// the page. The name can have no address.
const QUrl kRefusedRequest(QStringLiteral("http://refused.veldmoor.invalid/"));

// Sees each request of the page as the engine is about to send it, on the
// user-interface thread. Requests of the partners' link scheme end here, all
// of them (see linkscheme.h): one of a judged top-level navigation is judged
// first, for what its maker asks of the program. The page hears of a
// top-level request from the event loop: by then the engine has passed the
// request on, and whatever the page does next cannot hold it up. A top-level
// request to judge is judged here, before the engine goes on.
// A post's body and content type, as "Name: value\r\n", where the engine
// gives them to the interceptor (from Qt 6.7 on; before, none).
std::pair<QByteArray, QString> postOf(QWebEngineUrlRequestInfo &info)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 7, 0)
    if (info.requestMethod() != "POST")
        return {};
    QIODevice *body = info.requestBody();
    if (!body || (!body->isOpen() && !body->open(QIODevice::ReadOnly)))
        return {};
    const QByteArray type = info.httpHeaders().value(QByteArrayLiteral("Content-Type"));
    return {body->readAll(),
            type.isEmpty() ? QString() : QStringLiteral("Content-Type: %1\r\n").arg(QString::fromLatin1(type))};
#else
    Q_UNUSED(info)
    return {};
#endif
}

// The engine keeps no web preferences for a window a page opens until the
// window navigates, yet reads them when the window's first document, one its
// opener writes into a blank window, is first painted: the program ended there (Qt 6.4,
// docs/enginefacts.md fact 12). Of Qt's calls only printing makes them; done
// before the window's page can paint, and its PDF dropped. The page sees its
// beforeprint and afterprint events.
void giveWebPreferences(QWebEnginePage &adopted)
{
    adopted.printToPdf([](const QByteArray &) {});
}

class PageRequests : public QWebEngineUrlRequestInterceptor
{
public:
    PageRequests(QObject *page, PageEvents *events, const bool &watch, const bool &judge, bool &sentForm)
        : QWebEngineUrlRequestInterceptor(page), m_events(events), m_watch(watch), m_judge(judge), m_sentForm(sentForm)
    {
    }

    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        const QWebEngineUrlRequestInfo::ResourceType type = info.resourceType();
        const bool topLevel = type == QWebEngineUrlRequestInfo::ResourceTypeMainFrame;
        if (isOfLinkScheme(info.requestUrl())) {
            if (topLevel && m_judge) {
                const auto [postData, headers] = postOf(info);
                m_events->judgeTopLevelRequest(linkAddressText(info.requestUrl()), info.navigationType(),
                                               info.initiator(), postData, headers);
            }
            if (topLevel || type == QWebEngineUrlRequestInfo::ResourceTypeSubFrame)
                info.redirect(kRefusedRequest);
            else
                info.block(true);
            return;
        }
        if (!topLevel)
            return;
        m_sentForm = info.requestMethod() == "POST";
        if (m_judge
            && !m_events->judgeTopLevelRequest(info.requestUrl().toString(), info.navigationType(), info.initiator(),
                                               {}, {})) {
            info.redirect(kRefusedRequest);
            return;
        }
        if (m_watch)
            QMetaObject::invokeMethod(
                parent(), [events = m_events] { events->topLevelRequestSent(); }, Qt::QueuedConnection);
    }

private:
    PageEvents *m_events;
    const bool &m_watch;
    const bool &m_judge;
    bool &m_sentForm;
};

} // namespace

BrowserPage::BrowserPage(QWebEngineProfile *profile, PageEvents *events, QObject *parent)
    : QWebEnginePage(profile, parent), m_events(events), m_dialogs(new PageDialogs(this)),
      m_interceptor(new PageRequests(this, events, m_watchesRequests, m_judgesRequests, m_sentForm))
{
    setUrlRequestInterceptor(m_interceptor);
    denyPagePermissions(*this);
    // A page whose certificate does not check out is not shown.
    connect(this, &QWebEnginePage::certificateError, this,
            [](QWebEngineCertificateError error) { error.rejectCertificate(); });
    // Asked here rather than in createWindow, which does not hear whether the
    // player's click or the page alone opens the window.
    connect(this, &QWebEnginePage::newWindowRequested, this, [this](QWebEngineNewWindowRequest &request) {
        if (QWebEnginePage *popup
            = m_events->createPopup(request.isUserInitiated(), request.requestedUrl(), request.requestedGeometry())) {
            request.openIn(popup);
            // A window opened at an address gets them as it navigates; a page
            // that goes in the middle of its print ends the program too.
            if (request.requestedUrl().isEmpty() || request.requestedUrl().scheme() == QLatin1String("about"))
                giveWebPreferences(*popup);
        }
    });
}

// The engine may still hold the page's side of a request as the page goes:
// it no longer finds the interceptor.
BrowserPage::~BrowserPage()
{
    setUrlRequestInterceptor(nullptr);
}

void BrowserPage::watchTopLevelRequests(bool watch)
{
    m_watchesRequests = watch;
}

void BrowserPage::judgeTopLevelRequests()
{
    m_judgesRequests = true;
}

bool BrowserPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    if (type == NavigationTypeRedirect && url == kRefusedRequest)
        return false;
    return m_events->acceptNavigation(url, type, isMainFrame);
}

void BrowserPage::documentReplaced()
{
    m_dialogs->documentReplaced();
}

void BrowserPage::javaScriptAlert(const QUrl &securityOrigin, const QString &msg)
{
    m_dialogs->alert(securityOrigin, msg);
}

bool BrowserPage::javaScriptConfirm(const QUrl &securityOrigin, const QString &msg)
{
    return m_dialogs->confirm(securityOrigin, msg);
}

bool BrowserPage::javaScriptPrompt(const QUrl &securityOrigin, const QString &msg, const QString &defaultValue,
                                   QString *result)
{
    return m_dialogs->prompt(securityOrigin, msg, defaultValue, result);
}
