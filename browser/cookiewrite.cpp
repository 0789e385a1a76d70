#include "browser/cookiewrite.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>

bool cookieWriteMayBePending(const QDateTime &lastChange, const QDateTime &lastWrite, const QDateTime &now)
{
    if (!lastChange.isValid())
        return false;
    if (lastWrite.isValid() && lastWrite >= lastChange)
        return false;
    // A margin over the interval for a write that was already under way.
    return lastChange.msecsTo(now) < EngineCookieWriteIntervalMs + 5000;
}

bool waitForCookieWrite(const QString &database, const QDateTime &lastWrite, int timeoutMs)
{
    const auto written = [&] {
        const QDateTime modified = QFileInfo(database).lastModified();
        return modified.isValid() && (!lastWrite.isValid() || modified > lastWrite);
    };
    // The write runs on the engine's own thread: nothing here needs the event loop.
    for (QDeadlineTimer deadline(timeoutMs); !written(); QThread::msleep(2))
        if (deadline.hasExpired())
            return false;
    return true;
}
