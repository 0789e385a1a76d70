// Waiting on the engine without blocking its event loop.
#include "tools/enginefacts/waiting.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWebEnginePage>
#include <memory>

// Polls a condition while short nested event loops let the engine's signals and callbacks arrive;
// the other waits here are built on it. The condition is tested before the deadline, so one that
// already holds returns true at once, even with a timeout of 0.
bool waitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

void watchFor(int ms)
{
    waitUntil([] { return false; }, ms);
}

std::optional<QVariant> runScript(QWebEnginePage *page, const QString &script, int timeoutMs)
{
    // Shared with the callback, which may come after this has given up.
    auto result = std::make_shared<std::optional<QVariant>>();
    page->runJavaScript(script, [result](const QVariant &value) { *result = value; });
    waitUntil([&] { return result->has_value(); }, timeoutMs);
    return *result;
}

bool loadAndWait(QWebEnginePage *page, const QUrl &url, int timeoutMs)
{
    std::optional<bool> finished;
    const auto connection
        = QObject::connect(page, &QWebEnginePage::loadFinished, page, [&](bool ok) { finished = ok; });
    page->load(url);
    waitUntil([&] { return finished.has_value(); }, timeoutMs);
    // The lambda writes to a local, so a loadFinished that comes after a timeout must no longer
    // reach it.
    QObject::disconnect(connection);
    // A timeout and a failed load both give false.
    return finished.value_or(false);
}
