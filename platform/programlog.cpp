#include "platform/programlog.h"

#include <QDateTime>
#include <QDir>
#include <QMutex>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

QString addressForLog(const QString &address)
{
    if (address.isEmpty())
        return {};
    const QUrl parsed(address);
    const QString scheme = parsed.scheme();
    if (!parsed.isValid() || scheme.isEmpty())
        return scheme.isEmpty() ? QStringLiteral("(an address that does not parse)")
                                : scheme + QStringLiteral(": (an address that does not parse)");
    return parsed.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment)
        .toString(QUrl::FullyEncoded);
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
        safe += found.contains(QRegularExpression(QStringLiteral("[?#@]"))) ? addressForLog(found) : found;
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

} // namespace

LogFile::LogFile(const QString &path, qint64 maxBytes) : m_file(path), m_maxBytes(maxBytes)
{
    m_file.open(QIODevice::WriteOnly | QIODevice::Append, OwnerOnly);
    // A log written before it was the owner's only.
    m_file.setPermissions(OwnerOnly);
}

void LogFile::write(const QByteArray &line)
{
    if (m_file.size() > 0 && m_file.size() + line.size() > m_maxBytes) {
        m_file.close();
        const QString aside = m_file.fileName() + QStringLiteral(".1");
        QFile::remove(aside);
        QFile::rename(m_file.fileName(), aside);
        m_file.open(QIODevice::WriteOnly | QIODevice::Truncate, OwnerOnly);
    }
    if (m_file.isOpen()) {
        m_file.write(line);
        m_file.flush();
    }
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

// Messages come from any thread.
struct SharedLog {
    QMutex mutex;
    LogFile *file = nullptr;
};

SharedLog &sharedLog()
{
    static SharedLog log;
    return log;
}

void logMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // The pages' console messages are the pages' own.
    if (type != QtDebugMsg && qstrcmp(context.category, "js") != 0) {
        // Each line of a message gets the time and level.
        const QString head = QStringLiteral("%1 %2 ").arg(QDateTime::currentDateTime().toString(Qt::ISODateWithMs),
                                                          QLatin1String(levelName(type)));
        QByteArray lines;
        for (const QString &line : logLines(context.category, logSafeText(message)))
            lines += (head + line + QLatin1Char('\n')).toUtf8();
        SharedLog &log = sharedLog();
        const QMutexLocker lock(&log.mutex);
        if (log.file)
            log.file->write(lines);
    }
    previousHandler(type, context, message);
}

} // namespace

void installProgramLog(const QString &folder)
{
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    {
        SharedLog &log = sharedLog();
        const QMutexLocker lock(&log.mutex);
        // Lives to the process's end: messages come until the last moment.
        log.file = new LogFile(QDir(folder).filePath(QStringLiteral("veldmoor.log")));
    }
    previousHandler = qInstallMessageHandler(logMessage);
}
