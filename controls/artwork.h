#pragma once

#include <QPixmap>
#include <QString>

// The windows' pictures, sharp on screens that Qt scales: where NAME@2x.png
// lies beside NAME.png, Qt's own @Nx rule picks it for a screen scaled 2x or
// more, and the picture keeps its 1x size in the window's coordinates.
QPixmap loadArtwork(const QString &path, qreal devicePixelRatio);

// The same, for the most finely scaled screen of the desktop.
QPixmap loadArtwork(const QString &path);

// The picture drawn at `shownSize` in the window's coordinates, which for a
// window drawn smaller than designed is less than NAME.png's own: made from
// the file that has the pixels the screen shows, smoothly scaled to them.
QPixmap loadArtwork(const QString &path, const QSize &shownSize);
