#pragma once

#include <QRegion>

class QImage;

// The pixels of a picture that are not fully transparent: the launcher's
// visible and clickable shape.
QRegion opaqueRegion(const QImage &picture);
