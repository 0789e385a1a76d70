#pragma once

#include <QString>
#include <QStringList>

// The engine reads its switches from the environment, where a shell profile,
// a desktop file or another program may have left any of them: a
// remote-debugging port would let any local process drive the player's
// logged-in pages, others turn off the sandbox or the same-origin rule. Of
// the engine flags there, the program keeps only those on its own short list
// (settings of how much the engine uses, never of what a page may do); every
// other flag, in whatever spelling, is dropped.
struct EngineFlags {
    QStringList kept;
    QStringList dropped;
};
EngineFlags allowedEngineFlags(const QString &chromiumFlags);

// Applies the above to this process's environment and turns the engine's
// sandbox off only where it cannot work, for a program run as root (and then
// says so once on standard error). Call before the application object
// exists. Flags the program itself needs are added after this, not through
// the environment's list.
void secureEngineEnvironment();

// Adds the program's own engine flags to those in the environment, each once.
// Call before the application object exists, after secureEngineEnvironment.
void addEngineFlags(const QStringList &flags);

// Without a graphics device, Qt's scene graph and the engine's compositor draw
// in software instead of through a software OpenGL, which pages still get for
// WebGL unless the build leaves it out; machines with a device keep hardware
// rendering, and a renderer the user chose is left alone. Call before the
// application object exists.
void chooseRendering();
