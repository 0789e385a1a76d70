#pragma once

#include <QStringList>

// WebGL for pages on a machine without a graphics device. The engine then
// keeps compositing pages in software, as the windows draw, and runs only
// WebGL on the system's software OpenGL rasteriser, which its GPU blocklist
// would otherwise refuse. Only for that case: a real device's driver stays
// under the blocklist.
QStringList softwareWebGLFlags();
