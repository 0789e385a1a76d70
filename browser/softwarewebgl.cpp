// WebGL without a graphics device: the engine flags that give pages a software one.
#include "browser/softwarewebgl.h"

QStringList softwareWebGLFlags()
{
    // The first makes the engine create its OpenGL context even though Qt's
    // scene graph draws in software, and lifts the blocklist for it; the
    // second keeps the page compositor off that context, which the software
    // scene graph could not show.
    QStringList flags{QStringLiteral("--enable-webgl-software-rendering"), QStringLiteral("--disable-gpu-compositing")};
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // The later engine gives WebGL on the software OpenGL only through ANGLE;
    // on its own choice of GL it has none.
    flags << QStringLiteral("--use-gl=angle");
#endif
    return flags;
}
