#pragma once

#include <QString>

// Whether the machine has a graphics device to render with. Without one,
// OpenGL is a software rasteriser whose shader compiler costs start-up time
// and tens of megabytes, and draws no faster than the plain software paths.
// deviceFolder is where the system lists its devices ("/dev" on Linux).
bool hasGraphicsDevice(const QString &deviceFolder = QStringLiteral("/dev"));
