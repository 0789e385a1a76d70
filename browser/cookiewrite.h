#pragma once

#include <QDateTime>
#include <QString>

// The engine's last write of the cookie database as the profile closes. The
// engine keeps new cookies in memory and writes them about every 30 s, and
// once more from a thread of its own when the profile closes; the engine's
// shutdown at program exit can overtake that last write, which loses a login
// made in the last seconds. So the program waits for it, briefly, and only
// when a cookie may still be unwritten.

// How long after a change the engine has written it on its own.
constexpr int EngineCookieWriteIntervalMs = 30000;

// Whether the profile may hold a cookie change the database does not have:
// one heard of after the database's last write, and recent enough that the
// engine's own periodic write may not have taken it yet. An invalid
// `lastChange` means none heard of; an invalid `lastWrite`, a database not
// written yet.
bool cookieWriteMayBePending(const QDateTime &lastChange, const QDateTime &lastWrite, const QDateTime &now);

// Waits until the file `database` is modified after `lastWrite`, for at most
// `timeoutMs`; true when it was.
bool waitForCookieWrite(const QString &database, const QDateTime &lastWrite, int timeoutMs);
