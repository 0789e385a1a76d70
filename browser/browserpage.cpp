#include "browser/browserpage.h"

#include "browser/pageevents.h"

#include <QWebEngineCertificateError>

BrowserPage::BrowserPage(QWebEngineProfile *profile, PageEvents *events, QObject *parent)
    : QWebEnginePage(profile, parent), m_events(events)
{
    // A game has no use for the camera, microphone, location, notifications or
    // the screen: partner pages get none of them.
    connect(this, &QWebEnginePage::featurePermissionRequested, this, [this](const QUrl &origin, Feature feature) {
        setFeaturePermission(origin, feature, PermissionDeniedByUser);
    });
    // A page whose certificate does not check out is not shown.
    connect(this, &QWebEnginePage::certificateError, this,
            [](QWebEngineCertificateError error) { error.rejectCertificate(); });
}

bool BrowserPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    return m_events->acceptNavigation(url, type, isMainFrame);
}

QWebEnginePage *BrowserPage::createWindow(WebWindowType)
{
    return m_events->createPopup();
}
