// A window's page that found no server: shown as such and tried again.
#include "browser/pageretry.h"

#include "browser/failedloadpage.h"
#include "platform/programlog.h"

#include <QDebug>
#include <QNetworkInformation>
#include <QWebEngineLoadingInfo>

namespace {

LoadRetry::Outcome outcomeOf(const QWebEngineLoadingInfo &info)
{
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadSucceededStatus:
        return LoadRetry::Outcome::Loaded;
    case QWebEngineLoadingInfo::LoadFailedStatus:
        // An error status without a page of the server's own gets the
        // engine's page, white on the windows' dark dressing: it is shown
        // and tried again as a server that did not answer. A page of the
        // server's own stays.
        if (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain)
            return info.isErrorPage() ? LoadRetry::Outcome::NoServer : LoadRetry::Outcome::OtherFailure;
        return reachedNoServer(info.errorCode()) ? LoadRetry::Outcome::NoServer : LoadRetry::Outcome::OtherFailure;
    default:
        return LoadRetry::Outcome::Stopped;
    }
}

// The engine's text for an HTTP status is a piece of its error page's markup.
QString failureDetail(const QWebEngineLoadingInfo &info)
{
    if (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain)
        return QStringLiteral("HTTP %1").arg(info.errorCode());
    return info.errorString();
}

} // namespace

PageRetry::PageRetry(QWidget *browser, std::function<void()> tryAgain)
    : QObject(browser), m_browser(browser), m_tryAgain(std::move(tryAgain))
{
    m_wait.setSingleShot(true);
    connect(&m_wait, &QTimer::timeout, this, [this] { tryNow("the wait is over"); });
}

void PageRetry::loadStarted()
{
    if (m_retry.state() != LoadRetry::State::Waiting)
        return;
    m_retry.loadStarted();
    m_wait.stop();
    m_page->showTrying();
}

void PageRetry::loadEnded(const QWebEngineLoadingInfo &info)
{
    const LoadRetry::Outcome outcome = outcomeOf(info);
    const bool wasShown = m_retry.showsFailure();
    const int failed = m_retry.loadEnded(outcome);
    if (outcome == LoadRetry::Outcome::NoServer) {
        m_address = info.url();
        m_errorCode = info.errorCode();
        qWarning().noquote() << QStringLiteral("Veldmoor: the %1 could not load %2 (%3); trying again in %4 s.")
                                    .arg(windowName(), addressForLog(m_address.toString()), failureDetail(info))
                                    .arg(m_retry.delayMs() / 1000);
        if (!m_page) {
            m_page = new FailedLoadPage(m_browser);
            connect(m_page, &FailedLoadPage::retryClicked, this, [this] { tryNow("the player asked"); });
        }
        listenForNetwork();
    }
    if (m_retry.state() == LoadRetry::State::Waiting) {
        // After a failure, or a try cut short (the next one is due as before).
        m_page->showWaiting(failureSentence(m_errorCode, m_address.host()), m_retry.delayMs());
        m_wait.start(m_retry.delayMs());
        return;
    }
    if (!wasShown)
        return;
    m_wait.stop();
    m_page->hide();
    if (failed > 0)
        qInfo().noquote() << QStringLiteral("Veldmoor: the %1 loaded %2 after %3 %4.")
                                 .arg(windowName(), addressForLog(info.url().toString()))
                                 .arg(failed)
                                 .arg(failed == 1 ? QStringLiteral("failed try") : QStringLiteral("failed tries"));
}

void PageRetry::fitToBrowser()
{
    if (m_page)
        m_page->setGeometry(m_browser->rect());
}

void PageRetry::tryNow(const char *why)
{
    if (!m_retry.tryNow())
        return;
    m_wait.stop();
    m_page->showTrying();
    qInfo().noquote() << QStringLiteral("Veldmoor: the %1 tries %2 again (%3).")
                             .arg(windowName(), addressForLog(m_address.toString()), QLatin1String(why));
    m_tryAgain();
}

// The system's word on the network, asked for at the first failure only: a
// program whose pages load needs none.
void PageRetry::listenForNetwork()
{
    if (m_listening)
        return;
    m_listening = true;
    if (!QNetworkInformation::instance()
        && !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return;
    connect(QNetworkInformation::instance(), &QNetworkInformation::reachabilityChanged, this,
            [this](QNetworkInformation::Reachability reachability) {
                if (reachability == QNetworkInformation::Reachability::Online)
                    tryNow("the network is back");
            });
}

QString PageRetry::windowName() const
{
    const QString name = m_browser->window()->objectName();
    return name.isEmpty() ? QStringLiteral("window") : name;
}
