#include "browser/engineenvironment.h"

#include <QStringList>

QString WithoutRemoteDebugging(const QString &chromiumFlags)
{
    QStringList kept;
    for (const QString &flag : chromiumFlags.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        if (!flag.startsWith(QLatin1String("--remote-debugging")) && !flag.startsWith(QLatin1String("--remote-allow")))
            kept << flag;
    return kept.join(QLatin1Char(' '));
}

void SecureEngineEnvironment()
{
    qunsetenv("QTWEBENGINE_REMOTE_DEBUGGING");
    const QString flags = qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.isEmpty())
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", WithoutRemoteDebugging(flags).toUtf8());
}
