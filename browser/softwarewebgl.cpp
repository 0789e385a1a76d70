#include "browser/softwarewebgl.h"

QStringList SoftwareWebGLFlags()
{
    // The first makes the engine create its OpenGL context even though Qt's
    // scene graph draws in software, and lifts the blocklist for it; the
    // second keeps the page compositor off that context, which the software
    // scene graph could not show.
    return {QStringLiteral("--enable-webgl-software-rendering"), QStringLiteral("--disable-gpu-compositing")};
}

void AddSoftwareWebGL()
{
    QStringList flags = qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &flag : SoftwareWebGLFlags())
        if (!flags.contains(flag))
            flags << flag;
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.join(QLatin1Char(' ')).toUtf8());
}
