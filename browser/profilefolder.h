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
    QString name;                     // "profile", "profile-2", ...
    std::unique_ptr<QLockFile> lock;  // held while the program runs
};

QString ProfileFolderName(int copy); // 1 -> "profile", 2 -> "profile-2", ...

// Takes the first free folder name under lockDir; empty name when even the
// last of maxCopies is held.
ProfileFolder ClaimProfileFolder(const QString &lockDir, int maxCopies = 16);
