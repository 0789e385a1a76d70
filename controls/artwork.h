#pragma once

#include <QPixmap>
#include <QString>

// The windows' pictures, sharp on screens that Qt scales: where NAME@2x.png
// lies beside NAME.png, Qt's own @Nx rule picks it for a screen scaled 2x or
// more, and the picture keeps its 1x size in the window's coordinates.
QPixmap loadArtwork(const QString &path, qreal devicePixelRatio);

// The same, for the most finely scaled screen of the desktop.
QPixmap loadArtwork(const QString &path);
