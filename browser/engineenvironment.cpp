#include "browser/engineenvironment.h"

#include "browser/softwarewebgl.h"
#include "platform/graphicsdevice.h"

#include <QQuickWindow>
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

void ChooseRendering()
{
    if (qEnvironmentVariableIsSet("QT_QUICK_BACKEND") || HasGraphicsDevice())
        return;
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
#if defined(VELDMOOR_WITHOUT_WEBGL)
    // Nor does the X11 platform load OpenGL for windows that never use it.
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
#else
    AddSoftwareWebGL();
#endif
}
