#include "browser/browserprofile.h"

#include "browser/downloadprompt.h"
#include "browser/flash/flashplayer.h"
#include "browser/navigationbridge.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QWebEngineProfile>
#include <QWebEngineDownloadRequest>
#include <QWebEngineUrlScheme>
#include <stdexcept>

namespace {
BrowserProfile *s_instance = nullptr;
}

BrowserProfile::BrowserProfile()
    : m_profile(new QWebEngineProfile(QStringLiteral("veldmoor"), this)), m_bridge(new NavigationBridge(this))
{
    Q_ASSERT(!s_instance);
    s_instance = this;
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    m_folder = ClaimProfileFolder(data);
    if (m_folder.name.isEmpty())
        throw std::runtime_error("Too many copies of Veldmoor are running: close one and start again.");
    m_profile->setPersistentStoragePath(QDir(data).filePath(m_folder.name));
    m_profile->setCachePath(QDir(cache).filePath(m_folder.name));
    m_profile->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
    // Partners log players in with session cookies; keep them across starts.
    m_profile->setPersistentCookiesPolicy(QWebEngineProfile::ForcePersistentCookies);
    m_profile->installUrlSchemeHandler(NavigationBridge::scheme(), m_bridge);
    InstallFlashPlayer(m_profile);
    connect(m_profile, &QWebEngineProfile::downloadRequested, this,
            [](QWebEngineDownloadRequest *download) { PromptForDownload(download, QApplication::activeWindow()); });
}

BrowserProfile::~BrowserProfile()
{
    m_profile->removeAllUrlSchemeHandlers();
    delete m_profile;
    s_instance = nullptr;
}

void BrowserProfile::registerSchemes()
{
    QWebEngineUrlScheme scheme(NavigationBridge::scheme());
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(scheme);
    RegisterFlashPlayerScheme();
}

BrowserProfile *BrowserProfile::instance()
{
    return s_instance;
}
