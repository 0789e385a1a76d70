// The load sequence's answers carried out on the engine's page.
#pragma once

#include "browser/loadsequence.h"

#include <QPointer>
#include <QWebEngineHttpRequest>
#include <functional>
#include <optional>

class QWebEnginePage;

// Does on the engine's page what the browser control's load sequence answers,
// and keeps the request the sequence holds back.
class PageLoads
{
public:
    // `completeBlank` reports the standing-in blank page loaded, `scriptsRan`
    // that the scripts sent to the page ran; `context` owns this.
    PageLoads(QWebEnginePage *page, QObject *context, std::function<void()> completeBlank,
              std::function<void()> scriptsRan);

    // The program's request, and the sequence's answer to it.
    void load(const QWebEngineHttpRequest &request, LoadSequence::Action action);
    void perform(LoadSequence::Action action);
    // The engine's page is a blank one.
    bool engineShowsBlank() const;
    // The page navigates of its own accord: the load under way is not the program's.
    void pageNavigated() { m_sent.reset(); }
    // Loads the program's request behind the page (or its failure) again, as
    // it was, headers included; false when the page's load is not the program's.
    bool sendAgain();

private:
    QWebEnginePage *m_page;
    QPointer<QObject> m_context;
    std::function<void()> m_completeBlank;
    std::function<void()> m_scriptsRan;
    std::optional<QWebEngineHttpRequest> m_waiting;
    std::optional<QWebEngineHttpRequest> m_sent;
};
