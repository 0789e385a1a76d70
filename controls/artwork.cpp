#include "controls/artwork.h"

#include <QGuiApplication>
#include <QIcon>

QPixmap LoadArtwork(const QString &path, qreal devicePixelRatio)
{
    qreal ratio = 1.0;
    QPixmap picture(qt_findAtNxFile(path, devicePixelRatio, &ratio));
    picture.setDevicePixelRatio(ratio);
    return picture;
}

QPixmap LoadArtwork(const QString &path)
{
    return LoadArtwork(path, qApp->devicePixelRatio());
}
