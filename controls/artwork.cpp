#include "controls/artwork.h"

#include <QGuiApplication>
#include <QIcon>

QPixmap loadArtwork(const QString &path, qreal devicePixelRatio)
{
    qreal ratio = 1.0;
    // Not through QPixmap's own loading, which keeps a copy of every file in
    // the program-wide pixmap cache: each picture is loaded once, and the
    // launcher's must go with the launcher.
    QPixmap picture = QPixmap::fromImage(QImage(qt_findAtNxFile(path, devicePixelRatio, &ratio)));
    picture.setDevicePixelRatio(ratio);
    return picture;
}

QPixmap loadArtwork(const QString &path)
{
    return loadArtwork(path, qApp->devicePixelRatio());
}
