#include "platform/graphicsdevice.h"

#include <QDir>
#include <QFileInfo>

bool hasGraphicsDevice(const QString &deviceFolder)
{
#if defined(Q_OS_LINUX)
    // Direct rendering devices of the kernel's graphics drivers, and the
    // vendor driver that may run without them.
    const QDir dri(deviceFolder + QStringLiteral("/dri"));
    if (!dri.entryList({QStringLiteral("card*"), QStringLiteral("renderD*")}, QDir::System | QDir::Files).isEmpty())
        return true;
    return QFileInfo::exists(deviceFolder + QStringLiteral("/nvidia0"));
#else
    // Other systems always offer a hardware or a native software renderer.
    Q_UNUSED(deviceFolder);
    return true;
#endif
}
