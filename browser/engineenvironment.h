#pragma once

#include <QString>

// The engine reads a few settings from the environment. A remote-debugging
// port would let any local process drive the player's logged-in pages, so the
// program never opens one, whatever the environment says.
QString WithoutRemoteDebugging(const QString &chromiumFlags);

// Applies the above to this process's environment; call before the
// application object exists.
void SecureEngineEnvironment();

// Without a graphics device, Qt's scene graph and the engine's compositor draw
// in software instead of through a software OpenGL, which pages still get for
// WebGL unless the build leaves it out; machines with a device keep hardware
// rendering, and a renderer the user chose is left alone. Call before the
// application object exists.
void ChooseRendering();
