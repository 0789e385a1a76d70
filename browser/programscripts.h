// The program's scripts that a page has not answered yet.
#pragma once

#include <functional>
#include <memory>

class QString;
class QVariant;
class QWebEnginePage;

// Runs the program's scripts in a page and counts those the page has not
// answered: a window the page opens meanwhile is the player's, who asked the
// program for it.
class ProgramScripts
{
public:
    void run(QWebEnginePage *page, const QString &script, unsigned world,
             const std::function<void(const QVariant &)> &done);
    bool running() const { return *m_running > 0; }
    // The page's process ended: the scripts it was running give no answer.
    void forget() { *m_running = 0; }

private:
    std::shared_ptr<int> m_running = std::make_shared<int>(0);
};
