#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

// Players run several copies at once, one account each. Two engines on one
// profile folder corrupt each other's cookies and cache, so each running copy
// holds a folder of its own: the first of "profile", "profile-2", ... that no
// other copy holds. The first copy always gets "profile", so a player's
// usual login is where they left it.
struct ProfileFolder {
    QString name;                    // "profile", "profile-2", ...
    std::unique_ptr<QLockFile> lock; // held while the program runs
};

QString profileFolderName(int copy); // 1 -> "profile", 2 -> "profile-2", ...

// Takes the first free folder name under lockDir; empty name when even the
// last of maxCopies is held.
ProfileFolder claimProfileFolder(const QString &lockDir, int maxCopies = 16);

// Why `folder` cannot hold what the engine saves there (it cannot be made, is
// read-only, or has no room for a small file); empty when it can.
QString folderWriteProblem(const QString &folder);

// Whether a database file cannot be what SQLite wrote: not its header, or
// shorter than the pages its header counts. `head` is the file's first 100
// bytes. An empty file is a new database.
bool isBrokenDatabase(const QByteArray &head, qint64 size);

// The engine's cookie database in a profile folder.
QString cookieDatabasePath(const QString &profileFolder);

// The engine cannot read a broken cookie database and then saves no cookie at
// all for the session; it is moved aside (never deleted) before the engine
// starts, so that the engine begins a new one. The name it was moved to;
// empty when it was sound or missing.
QString setAsideBrokenCookies(const QString &profileFolder);
