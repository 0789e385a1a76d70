#include "platform/logfold.h"

namespace {

QString spanText(qint64 ms)
{
    return ms < 1000 ? QStringLiteral("under 1 s") : QStringLiteral("%1 s").arg((ms + 500) / 1000);
}

} // namespace

QList<LogEntry> LogFold::take(const LogEntry &entry, qint64 nowMs)
{
    if (m_last && entry == *m_last && nowMs - m_latestMs < kFoldGapMs && nowMs - m_firstMs < kFoldSpanMs) {
        ++m_repeats;
        m_latestMs = nowMs;
        return {};
    }
    QList<LogEntry> out = takeCount();
    out << entry;
    m_last = entry;
    m_firstMs = m_latestMs = nowMs;
    return out;
}

QList<LogEntry> LogFold::takeQuiet(qint64 nowMs)
{
    return m_repeats && nowMs - m_latestMs >= kFoldGapMs ? takeCount() : QList<LogEntry>();
}

QList<LogEntry> LogFold::takeAll()
{
    return takeCount();
}

std::optional<qint64> LogFold::quietAt() const
{
    return m_repeats ? std::optional<qint64>(m_latestMs + kFoldGapMs) : std::nullopt;
}

QList<LogEntry> LogFold::takeCount()
{
    if (!m_repeats)
        return {};
    const LogEntry count{m_last->level,
                         {QStringLiteral("… %1 more in %2").arg(m_repeats).arg(spanText(m_latestMs - m_firstMs))}};
    m_repeats = 0;
    return {count};
}
