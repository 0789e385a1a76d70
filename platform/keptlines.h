// Small files of lines that the program keeps for the player between runs.
#pragma once

#include <QString>
#include <QStringList>

// The lines of `file`, empty ones left out; none when it cannot be read.
// Waits for the writes asked for before.
QStringList readKeptLines(const QString &file);
// Replaces `file` with `lines`, its folder made if need be, off the
// user-interface thread: every write of the program in one thread, in the
// order asked, each whole or not at all.
void writeKeptLines(const QString &file, const QStringList &lines);
