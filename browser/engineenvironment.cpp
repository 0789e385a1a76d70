#include "browser/engineenvironment.h"

#include "browser/softwarewebgl.h"
#include "platform/graphicsdevice.h"

#include <QQuickWindow>
#include <QRegularExpression>
#include <cstdio>
#include <unistd.h>

namespace {

// The flags taken from the environment, each alone or with a number.
struct AllowedFlag {
    QLatin1String name;
    bool takesNumber;
};
constexpr AllowedFlag kAllowedFlags[] = {
    {QLatin1String("--disable-gpu"), false},       {QLatin1String("--enable-low-end-device-mode"), false},
    {QLatin1String("--process-per-site"), false},  {QLatin1String("--renderer-process-limit"), true},
    {QLatin1String("--num-raster-threads"), true},
};

bool isAllowed(const QString &flag)
{
    static const QRegularExpression number(QStringLiteral("^[0-9]{1,4}$"));
    for (const AllowedFlag &allowed : kAllowedFlags) {
        if (!allowed.takesNumber) {
            if (flag == allowed.name)
                return true;
        } else if (flag.startsWith(allowed.name + QLatin1Char('='))) {
            return number.match(flag.mid(allowed.name.size() + 1)).hasMatch();
        }
    }
    return false;
}

} // namespace

EngineFlags allowedEngineFlags(const QString &chromiumFlags)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    EngineFlags flags;
    for (const QString &flag : chromiumFlags.split(space, Qt::SkipEmptyParts))
        (isAllowed(flag) ? flags.kept : flags.dropped) << flag;
    return flags;
}

void secureEngineEnvironment()
{
    qunsetenv("QTWEBENGINE_REMOTE_DEBUGGING");
    // The program checks no spelling: no dictionary files to read.
    qunsetenv("QTWEBENGINE_DICTIONARIES_PATH");
    if (qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS")) {
        const EngineFlags flags = allowedEngineFlags(qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS"));
        if (!flags.dropped.isEmpty())
            qWarning("Veldmoor: engine flags from the environment dropped: %s",
                     qPrintable(flags.dropped.join(QLatin1Char(' '))));
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.kept.join(QLatin1Char(' ')).toUtf8());
    }
    // The engine refuses to start as root with its sandbox on.
    if (geteuid() == 0) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        std::fputs("veldmoor: running as root, the web pages run without the engine's sandbox\n", stderr);
    } else {
        qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    }
}

void addEngineFlags(const QStringList &added)
{
    QStringList flags = qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &flag : added)
        if (!flags.contains(flag))
            flags << flag;
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.join(QLatin1Char(' ')).toUtf8());
}

void chooseRendering()
{
    if (qEnvironmentVariableIsSet("QT_QUICK_BACKEND") || hasGraphicsDevice())
        return;
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
#if defined(VELDMOOR_WITHOUT_WEBGL)
    // Nor does the X11 platform load OpenGL for windows that never use it.
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
#else
    addEngineFlags(softwareWebGLFlags());
#endif
}
