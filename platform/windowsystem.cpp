#include "platform/windowsystem.h"

QString windowSystemFor(const QString &qpaPlatform, const QString &waylandDisplay, const QString &x11Display,
                        const QString &sessionType)
{
    if (!qpaPlatform.isEmpty() || x11Display.isEmpty())
        return {};
    if (!waylandDisplay.isEmpty() || sessionType == QLatin1String("wayland"))
        return QStringLiteral("xcb");
    return {};
}

void chooseWindowSystem()
{
    const QString platform
        = windowSystemFor(qEnvironmentVariable("QT_QPA_PLATFORM"), qEnvironmentVariable("WAYLAND_DISPLAY"),
                          qEnvironmentVariable("DISPLAY"), qEnvironmentVariable("XDG_SESSION_TYPE"));
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform.toLatin1());
}

bool compositorMovesWindows(const QString &platformName, bool waylandSession)
{
    return waylandSession || platformName.startsWith(QLatin1String("wayland"));
}

bool inWaylandSession()
{
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
           || qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland");
}

bool windowSystemCutsShapes(const QString &platformName, bool waylandSession)
{
    return !compositorMovesWindows(platformName, waylandSession);
}
