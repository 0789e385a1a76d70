#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Folds a flood of one message in the log into the message and a count, so
// that a page repeating what the program refuses cannot fill the log with it.
// A message is the same as the one before when its level and its lines are;
// its time does not count.
struct LogEntry {
    QString level;
    QStringList lines;
    bool operator==(const LogEntry &) const = default;
};

// Repeats that come within kFoldGapMs of the one before are counted, not
// written; the count is written as "… 200 more in 4 s" when another message
// comes, once the repeats have stopped for kFoldGapMs, at the end, and after
// kFoldSpanMs of them, the message then written again: a steady flood still
// shows, one line or two a minute.
class LogFold
{
public:
    static constexpr qint64 kFoldGapMs = 5000;
    static constexpr qint64 kFoldSpanMs = 60000;

    // What to write now for `entry`, coming at `nowMs`.
    QList<LogEntry> take(const LogEntry &entry, qint64 nowMs);
    // The count, once the repeats have stopped by `nowMs`.
    QList<LogEntry> takeQuiet(qint64 nowMs);
    // The count at the end, however recent the repeats.
    QList<LogEntry> takeAll();
    // When takeQuiet has a count to give, if nothing more comes.
    std::optional<qint64> quietAt() const;

private:
    QList<LogEntry> takeCount();

    std::optional<LogEntry> m_last;
    qint64 m_firstMs = 0;
    qint64 m_latestMs = 0;
    int m_repeats = 0;
};
