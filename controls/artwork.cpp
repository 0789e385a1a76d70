#include "controls/artwork.h"

#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <cmath>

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

QPixmap loadArtwork(const QString &path, const QSize &shownSize)
{
    // The 1x file's size is the picture's own in the window's coordinates; its header tells it.
    const QSize designed = QImageReader(path).size();
    if (designed == shownSize || designed.isEmpty())
        return loadArtwork(path);
    const qreal screenRatio = qApp->devicePixelRatio();
    const QPixmap source = loadArtwork(path, screenRatio * shownSize.width() / designed.width());
    const QSize pixels(int(std::lround(shownSize.width() * screenRatio)),
                       int(std::lround(shownSize.height() * screenRatio)));
    QPixmap shown = source.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    shown.setDevicePixelRatio(screenRatio);
    return shown;
}
