#pragma once

#include "browser/downloadgate.h"
#include "browser/openpopups.h"
#include "browser/profilefolder.h"

#include <QObject>

class QWebEngineProfile;
class NavigationBridge;

// The program's one persistent engine profile, shared by every page: cookies
// and the HTTP cache live under the user's data and cache folders and survive
// a restart. The program's start-up makes one after the application object
// and hands it to every browser; it is destroyed after the last browser, which
// flushes the cookies to disk. Each running copy of the program gets a profile
// folder of its own.
class BrowserProfile : public QObject
{
public:
    BrowserProfile();
    ~BrowserProfile() override;

    // Must run before the application object is created.
    static void registerSchemes();

    QWebEngineProfile *profile() const { return m_profile; }
    // "profile" for the first running copy, "profile-2" for a second, ...
    const QString &folderName() const { return m_folder.name; }
    NavigationBridge *bridge() const { return m_bridge; }
    ProgramDownloads &programDownloads() { return m_programDownloads; }
    // The popups of every page.
    OpenPopups &openPopups() { return m_openPopups; }

private:
    ProfileFolder m_folder;
    QWebEngineProfile *m_profile;
    NavigationBridge *m_bridge;
    ProgramDownloads m_programDownloads;
    OpenPopups m_openPopups;
    // False once the start found the profile folder unwritable (and said so).
    bool m_storageWritable = true;
};
