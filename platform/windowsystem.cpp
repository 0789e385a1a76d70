#include "platform/windowsystem.h"

#include <QStringList>
#include <algorithm>

#if defined(VELDMOOR_HAS_XCB)
#include <xcb/xcb.h>
#endif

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

bool windowSystemReachable(const QString &qpaPlatform, const QString &waylandDisplay, const QString &x11Display)
{
    const QStringList named = qpaPlatform.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (named.isEmpty())
        return !waylandDisplay.isEmpty() || !x11Display.isEmpty();
    return std::any_of(named.begin(), named.end(), [&](const QString &platform) {
        return platform.section(QLatin1Char(':'), 0, 0) != QLatin1String("xcb") || !x11Display.isEmpty();
    });
}

bool windowSystemReachable()
{
    return windowSystemReachable(qEnvironmentVariable("QT_QPA_PLATFORM"), qEnvironmentVariable("WAYLAND_DISPLAY"),
                                 qEnvironmentVariable("DISPLAY"));
}

QString x11DisplayToOpen(const QString &qpaPlatform, const QString &x11Display)
{
    const QStringList named = qpaPlatform.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    const bool x11Only
        = named.isEmpty()
          || (named.size() == 1 && named.first().section(QLatin1Char(':'), 0, 0) == QLatin1String("xcb"));
    return x11Only ? x11Display : QString();
}

bool x11DisplayOpens(const QString &display)
{
#if defined(VELDMOOR_HAS_XCB)
    if (display.isEmpty())
        return true;
    xcb_connection_t *connection = xcb_connect(display.toLocal8Bit().constData(), nullptr);
    const bool opened = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return opened;
#else
    Q_UNUSED(display);
    return true;
#endif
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
