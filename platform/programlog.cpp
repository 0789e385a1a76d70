#include "platform/programlog.h"

#include "platform/logfold.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QMutex>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

namespace {

// Each segment of an encoded path without what follows its ";". An encoded
// "%3B" is a segment's own character and stays.
QString withoutPathParameters(const QString &path)
{
    QStringList segments = path.split(QLatin1Char('/'));
    for (QString &segment : segments)
        if (const qsizetype at = segment.indexOf(QLatin1Char(';')); at >= 0)
            segment.truncate(at);
    return segments.join(QLatin1Char('/'));
}

} // namespace

QString addressForLog(const QString &address)
{
    if (address.isEmpty())
        return {};
    const QUrl parsed(address);
    const QString scheme = parsed.scheme();
    if (!parsed.isValid() || scheme.isEmpty())
        return scheme.isEmpty() ? QStringLiteral("(an address that does not parse)")
                                : scheme + QStringLiteral(": (an address that does not parse)");
    QUrl shown = parsed.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
    shown.setPath(withoutPathParameters(shown.path(QUrl::FullyEncoded)), QUrl::TolerantMode);
    return shown.toString(QUrl::FullyEncoded);
}

QString logSafeText(const QString &text)
{
    // A scheme, "://" or ":" and what follows up to white space or a quote.
    static const QRegularExpression address(QStringLiteral("\\b[A-Za-z][A-Za-z0-9+.-]*:[^\\s\"'<>]+"));
    QString safe;
    qsizetype from = 0;
    for (auto it = address.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        safe += text.mid(from, match.capturedStart() - from);
        // Only what carries more than an address the log may show is written again.
        const QString found = match.captured();
        static const QRegularExpression more(QStringLiteral("[?#@]|;."));
        safe += found.contains(more) ? addressForLog(found) : found;
        from = match.capturedEnd();
    }
    return safe + text.mid(from);
}

QStringList logLines(const char *category, const QString &message)
{
    const QStringList lines = message.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (qstrcmp(category, "qt.webenginecontext") != 0)
        return lines;
    QStringList parts;
    for (QString line : lines) {
        line = line.trimmed();
        if (line.startsWith(QLatin1Char('*')))
            line = line.mid(1).trimmed();
        if (!line.isEmpty())
            parts << line;
    }
    return {parts.join(QStringLiteral("; "))};
}

QString cappedLogLine(const QString &text, qsizetype maxBytes)
{
    const QByteArray utf8 = text.toUtf8();
    if (utf8.size() <= maxBytes)
        return text;
    const QByteArray ellipsis = QStringLiteral("…").toUtf8();
    qsizetype cut = std::max<qsizetype>(0, maxBytes - ellipsis.size());
    // Back to the first byte of a character.
    while (cut > 0 && (uchar(utf8[cut]) & 0xc0) == 0x80)
        --cut;
    return QString::fromUtf8(utf8.left(cut)) + QStringLiteral("…");
}

QString programLogFolder()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (!QDir::isAbsolutePath(state))
        state = QDir::home().filePath(QStringLiteral(".local/state"));
    return QDir(state).filePath(QStringLiteral("veldmoor"));
}

QString drawingPath(bool softwareScene, bool graphicsDevice)
{
    if (softwareScene)
        return QStringLiteral("software");
    return graphicsDevice ? QStringLiteral("hardware") : QStringLiteral("software OpenGL");
}

namespace {

constexpr QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

QString logTime()
{
    return QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
}

} // namespace

LogFile::LogFile(const QString &path, qint64 maxBytes) : m_file(path), m_maxBytes(maxBytes)
{
    m_file.open(QIODevice::WriteOnly | QIODevice::Append, OwnerOnly);
    // A log written before it was the owner's only.
    m_file.setPermissions(OwnerOnly);
}

void LogFile::write(const QByteArray &line)
{
    QByteArray lines = line;
    if (m_file.size() > 0 && m_file.size() + line.size() > m_maxBytes) {
        m_file.close();
        if (m_runStartAside) {
            lines.prepend((logTime() + QStringLiteral(" info … the lines before were dropped; this run's start is in ")
                           + QFileInfo(m_file).fileName() + QStringLiteral(".1\n"))
                              .toUtf8());
        } else {
            const QString aside = m_file.fileName() + QStringLiteral(".1");
            QFile::remove(aside);
            QFile::rename(m_file.fileName(), aside);
            m_runStartAside = m_runStarted;
        }
        m_file.open(QIODevice::WriteOnly | QIODevice::Truncate, OwnerOnly);
    }
    if (m_file.isOpen()) {
        m_file.write(lines);
        m_file.flush();
    }
    m_runStarted = true;
}

namespace {

QtMessageHandler previousHandler = nullptr;

const char *levelName(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return "debug";
    case QtInfoMsg:
        return "info";
    case QtWarningMsg:
        return "warning";
    case QtCriticalMsg:
        return "critical";
    case QtFatalMsg:
        return "fatal";
    }
    return "?";
}

QByteArray fileLines(const QList<LogEntry> &entries)
{
    const QString time = logTime();
    QByteArray lines;
    for (const LogEntry &entry : entries)
        for (const QString &line : entry.lines)
            lines += (time + QLatin1Char(' ') + entry.level + QLatin1Char(' ') + line + QLatin1Char('\n')).toUtf8();
    return lines;
}

// Messages come from any thread.
struct SharedLog {
    QMutex mutex;
    LogFile *file = nullptr;
    LogFold fold;
    QElapsedTimer clock;
    // Lives on the user-interface thread, whose loop runs the count's timer.
    QObject *timerOwner = nullptr;
    bool countTimed = false;

    void write(const QList<LogEntry> &entries)
    {
        if (file && !entries.isEmpty())
            file->write(fileLines(entries));
    }
    // How long until the fold's count is due, when no timer waits for it yet.
    std::optional<qint64> untimedCount()
    {
        const std::optional<qint64> at = fold.quietAt();
        if (countTimed || !at)
            return std::nullopt;
        countTimed = true;
        return *at - clock.elapsed();
    }
};

SharedLog &sharedLog()
{
    static SharedLog log;
    return log;
}

void writeQuietCount();

// Has the fold's count written once the repeats stop, if nothing else comes.
// Outside the lock: posting an event may say something itself.
void timeCount(qint64 inMs)
{
    QMetaObject::invokeMethod(
        sharedLog().timerOwner,
        [inMs] { QTimer::singleShot(int(std::max<qint64>(inMs, 0)), sharedLog().timerOwner, writeQuietCount); },
        Qt::QueuedConnection);
}

void writeQuietCount()
{
    SharedLog &log = sharedLog();
    std::optional<qint64> due;
    {
        const QMutexLocker lock(&log.mutex);
        log.countTimed = false;
        log.write(log.fold.takeQuiet(log.clock.elapsed()));
        due = log.untimedCount();
    }
    if (due)
        timeCount(*due);
}

void logMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // The pages' console messages are the pages' own.
    if (type != QtDebugMsg && qstrcmp(context.category, "js") != 0) {
        LogEntry entry{QLatin1String(levelName(type)), {}};
        for (const QString &line : logLines(context.category, logSafeText(message)))
            entry.lines << cappedLogLine(line);
        SharedLog &log = sharedLog();
        std::optional<qint64> due;
        {
            const QMutexLocker lock(&log.mutex);
            log.write(log.fold.take(entry, log.clock.elapsed()));
            due = log.untimedCount();
        }
        if (due)
            timeCount(*due);
    }
    previousHandler(type, context, message);
}

void writeLastCount()
{
    SharedLog &log = sharedLog();
    const QMutexLocker lock(&log.mutex);
    log.write(log.fold.takeAll());
}

} // namespace

void installProgramLog(const QString &folder)
{
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    {
        SharedLog &log = sharedLog();
        const QMutexLocker lock(&log.mutex);
        // Live to the process's end: messages come until the last moment.
        log.file = new LogFile(QDir(folder).filePath(QStringLiteral("veldmoor.log")));
        log.timerOwner = new QObject;
        log.clock.start();
    }
    // While the application object goes: the time of day is still there to write.
    qAddPostRoutine(writeLastCount);
    previousHandler = qInstallMessageHandler(logMessage);
}
