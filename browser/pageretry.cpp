// A window's page that found no server: shown as such and tried again.
#include "browser/pageretry.h"

#include "browser/failedloadpage.h"
#include "platform/programlog.h"

#include <QDebug>
#include <QNetworkInformation>
#include <QWebEngineLoadingInfo>
#include <utility>

namespace {

LoadRetry::Outcome outcomeOf(const QWebEngineLoadingInfo &info, bool post)
{
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadSucceededStatus:
        return LoadRetry::Outcome::Loaded;
    case QWebEngineLoadingInfo::LoadFailedStatus:
        // An error status without a page of the server's own gets the
        // engine's page, white on the windows' dark dressing: it is shown
        // and tried again as a server that did not answer (a form, which the
        // server has read, on the player's word). A page of the server's own stays.
        if (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain) {
            if (!info.isErrorPage())
                return LoadRetry::Outcome::OtherFailure;
            return post ? LoadRetry::Outcome::FormMayHaveArrived : LoadRetry::Outcome::NoServer;
        }
        return LoadRetry::failed(info.errorCode(), post);
    default:
        return LoadRetry::Outcome::Stopped;
    }
}

bool failedToReach(LoadRetry::Outcome outcome)
{
    return outcome == LoadRetry::Outcome::NoServer || outcome == LoadRetry::Outcome::FormMayHaveArrived;
}

// The engine's text for an HTTP status is a piece of its error page's markup.
QString failureDetail(const QWebEngineLoadingInfo &info)
{
    if (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain)
        return QStringLiteral("HTTP %1").arg(info.errorCode());
    return info.errorString();
}

} // namespace

PageRetry::PageRetry(QWidget *browser, std::function<void(const QUrl &, bool)> sendAgain,
                     std::function<void()> stopLoad)
    : QObject(browser), m_browser(browser), m_sendAgain(std::move(sendAgain)), m_stopLoad(std::move(stopLoad))
{
    m_wait.setSingleShot(true);
    connect(&m_wait, &QTimer::timeout, this, [this] { tryNow("the wait is over"); });
    m_noAnswer.setSingleShot(true);
    m_noAnswer.setInterval(kNoAnswerMs);
    connect(&m_noAnswer, &QTimer::timeout, this, &PageRetry::giveUpWaiting);
}

void PageRetry::loadStarted()
{
    m_loading = true;
    if (!m_noAnswer.isActive())
        m_noAnswer.start();
    if (m_retry.state() != LoadRetry::State::Waiting && m_retry.state() != LoadRetry::State::Asking)
        return;
    m_retry.loadStarted();
    m_wait.stop();
    m_page->showTrying();
}

void PageRetry::answered()
{
    m_noAnswer.stop();
}

void PageRetry::loadEnded(const QWebEngineLoadingInfo &info, bool post)
{
    m_loading = false;
    LoadRetry::Outcome outcome = outcomeOf(info, post);
    int errorCode = info.errorCode();
    QString reason = failureDetail(info);
    const bool unanswered = std::exchange(m_stoppedUnanswered, false) && outcome == LoadRetry::Outcome::Stopped;
    if (unanswered) {
        errorCode = kNoAnswerErrorCode;
        outcome = LoadRetry::failed(errorCode, post);
        reason = QStringLiteral("no answer in %1 s").arg(kNoAnswerMs / 1000);
    }
    // A stopped load may have a load in its place, still unanswered.
    if (outcome != LoadRetry::Outcome::Stopped)
        m_noAnswer.stop();
    const bool wasShown = m_retry.showsFailure();
    const int failed = m_retry.loadEnded(outcome);
    if (failedToReach(outcome)) {
        m_address = info.url();
        m_sentence = failureSentence(errorCode, m_address.host());
        m_unanswered = unanswered;
        const QString next = m_retry.asks() ? QStringLiteral("the form goes again on the player's word")
                                            : QStringLiteral("trying again in %1 s").arg(m_retry.delayMs() / 1000);
        qWarning().noquote() << QStringLiteral("Veldmoor: the %1 could not load %2 (%3); %4.")
                                    .arg(windowName(), addressForLog(m_address.toString()), reason, next);
        listenForNetwork();
    }
    if (m_retry.state() == LoadRetry::State::Asking || m_retry.state() == LoadRetry::State::Waiting) {
        showFailurePage();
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

void PageRetry::formPageEnded(const QUrl &url, int status)
{
    m_loading = false;
    m_noAnswer.stop();
    m_retry.loadEnded(LoadRetry::Outcome::FormMayHaveArrived);
    m_address = url;
    m_sentence = pageEndedSentence(url.host());
    m_unanswered = false;
    qWarning().noquote() << QStringLiteral("Veldmoor: the page process of %1 ended (status %2) under a page a form "
                                           "brought; the form goes again on the player's word.")
                                .arg(addressForLog(url.toString()))
                                .arg(status);
    showFailurePage();
}

void PageRetry::showFailurePage()
{
    if (!m_page) {
        m_page = new FailedLoadPage(m_browser);
        connect(m_page, &FailedLoadPage::retryClicked, this, &PageRetry::playerAsks);
    }
    if (m_retry.state() == LoadRetry::State::Asking) {
        m_page->showAsking(m_sentence);
        return;
    }
    // After a failure, or a try cut short (the next one is due as before).
    m_page->showWaiting(m_sentence, m_retry.delayMs());
    m_wait.start(m_retry.delayMs());
}

void PageRetry::fitToBrowser()
{
    if (m_page)
        m_page->setGeometry(m_browser->rect());
}

void PageRetry::tryNow(const char *why, bool playerAsked)
{
    if (!m_retry.tryNow(playerAsked))
        return;
    m_wait.stop();
    m_page->showTrying();
    qInfo().noquote() << QStringLiteral("Veldmoor: the %1 tries %2 again (%3).")
                             .arg(windowName(), addressForLog(m_address.toString()), QLatin1String(why));
    m_sendAgain(m_address, m_unanswered);
}

// The load has had no answer for kNoAnswerMs: it is stopped, and its end
// taken as its server's failure to answer.
void PageRetry::giveUpWaiting()
{
    if (!m_loading)
        return;
    m_stoppedUnanswered = true;
    m_stopLoad();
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
