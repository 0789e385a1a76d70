// The load sequence's answers carried out on the engine's page.
#include "browser/pageloads.h"

#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <utility>

PageLoads::PageLoads(QWebEnginePage *page, QObject *context, std::function<void()> completeBlank,
                     std::function<void()> scriptsRan)
    : m_page(page), m_context(context), m_completeBlank(std::move(completeBlank)), m_scriptsRan(std::move(scriptsRan))
{
}

void PageLoads::load(const QWebEngineHttpRequest &request, LoadSequence::Action action)
{
    if (action == LoadSequence::Action::HoldRequest) {
        m_waiting = request;
    } else if (action == LoadSequence::Action::LoadRequest) {
        m_waiting.reset();
        m_sent = request;
        m_page->load(request);
    } else {
        perform(action);
    }
}

void PageLoads::perform(LoadSequence::Action action)
{
    switch (action) {
    case LoadSequence::Action::CompleteBlankLater:
        QTimer::singleShot(0, m_context, m_completeBlank);
        break;
    case LoadSequence::Action::LoadBlank:
        m_sent.reset();
        m_page->load(QUrl(QStringLiteral("about:blank")));
        break;
    case LoadSequence::Action::LoadWaiting:
        m_sent = std::exchange(m_waiting, std::nullopt);
        m_page->load(*m_sent);
        break;
    case LoadSequence::Action::LoadWaitingAfterScripts:
        m_page->runJavaScript(QStringLiteral("0"), QWebEngineScript::MainWorld,
                              [this, context = m_context](const QVariant &) {
                                  if (context)
                                      m_scriptsRan();
                              });
        break;
    case LoadSequence::Action::DropWaiting:
        m_waiting.reset();
        break;
    case LoadSequence::Action::StopEngine:
        m_page->triggerAction(QWebEnginePage::Stop);
        break;
    case LoadSequence::Action::ReloadBypassingCache:
        m_page->triggerAction(QWebEnginePage::ReloadAndBypassCache);
        break;
    case LoadSequence::Action::DiscardPage:
        // The engine discards only pages out of sight.
        if (!m_page->isVisible())
            m_page->setLifecycleState(QWebEnginePage::LifecycleState::Discarded);
        break;
    default:
        break;
    }
}

bool PageLoads::sendAgain()
{
    if (!m_sent)
        return false;
    m_page->load(*m_sent);
    return true;
}

bool PageLoads::engineShowsBlank() const
{
    return m_page->url() == QUrl(QStringLiteral("about:blank"));
}
