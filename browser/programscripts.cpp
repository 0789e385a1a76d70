// The program's scripts that a page has not answered yet.
#include "browser/programscripts.h"

#include <QWebEnginePage>
#include <algorithm>

void ProgramScripts::run(QWebEnginePage *page, const QString &script, unsigned world,
                         const std::function<void(const QVariant &)> &done)
{
    ++*m_running;
    page->runJavaScript(script, world, [running = std::weak_ptr<int>(m_running), done](const QVariant &result) {
        if (const std::shared_ptr<int> count = running.lock())
            *count = std::max(0, *count - 1);
        if (done)
            done(result);
    });
}
