#pragma once

#include <QString>

// The engine reads a few settings from the environment. A remote-debugging
// port would let any local process drive the player's logged-in pages, so the
// program never opens one, whatever the environment says.
QString WithoutRemoteDebugging(const QString &chromiumFlags);

// Applies the above to this process's environment; call before the
// application object exists.
void SecureEngineEnvironment();
