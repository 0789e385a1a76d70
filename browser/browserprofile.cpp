#include "browser/browserprofile.h"

#include "browser/cookiewrite.h"
#include "browser/flash/flashplayer.h"
#include "browser/linkscheme.h"
#include "browser/navigationbridge.h"
#include "browser/pagelanguage.h"
#include "browser/profilecookies.h"
#include "platform/programlog.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlScheme>
#include <stdexcept>

namespace {

// Refuses the scripts of service workers, which only the profile's
// interceptor sees: without its script a worker is not registered.
class NoServiceWorkers : public QWebEngineUrlRequestInterceptor
{
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        if (info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeServiceWorker)
            info.block(true);
    }
};

} // namespace

BrowserProfile::BrowserProfile()
    : m_profile(new QWebEngineProfile(QStringLiteral("veldmoor"), this)), m_bridge(new NavigationBridge(this))
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    m_folder = claimProfileFolder(data);
    if (m_folder.name.isEmpty())
        throw std::runtime_error("同时运行的Veldmoor太多了：请关闭一个后再启动。");
    const QString storage = QDir(data).filePath(m_folder.name);
    if (const QString aside = setAsideBrokenCookies(storage); !aside.isEmpty())
        qWarning().noquote() << QStringLiteral("Veldmoor: the saved logins could not be read; the file is kept as %1 "
                                               "and the player logs in again.")
                                    .arg(QDir::toNativeSeparators(aside));
    // A service worker answers its site's navigations itself, before any
    // request the program could judge (see PageNavigations): none is kept from
    // an earlier run, and no page may register one.
    QDir(QDir(storage).filePath(QStringLiteral("Service Worker"))).removeRecursively();
    m_profile->setUrlRequestInterceptor(new NoServiceWorkers(this));
    m_profile->setPersistentStoragePath(storage);
    m_profile->setCachePath(QDir(cache).filePath(m_folder.name));
    // The program runs on without them; the player learns once why a login is
    // not kept, rather than from the engine's failing writes.
    for (const QString &folder : {m_profile->persistentStoragePath(), m_profile->cachePath()})
        if (const QString problem = folderWriteProblem(folder); !problem.isEmpty()) {
            if (folder == m_profile->persistentStoragePath())
                m_storageWritable = false;
            qWarning().noquote() << QStringLiteral("Veldmoor: cannot save in %1 (%2): logins and the cache made now "
                                                   "will not be kept.")
                                        .arg(QDir::toNativeSeparators(folder), problem);
        }
    m_profile->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
    speakPageLanguages(m_profile);
    // Each cookie lives as long as its site says: a login without "remember
    // me" is a session cookie, which ends with the program, so that the next
    // person at a shared computer is not logged in as this player. As it
    // starts, the engine also drops the session cookies an earlier version
    // of the program kept.
    m_profile->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
    // Pages neither hand addresses to the desktop's programs nor read the
    // player's files.
    m_profile->settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
    m_profile->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    m_profile->installUrlSchemeHandler(NavigationBridge::urlScheme(), m_bridge);
    installLinkSchemeHandler(m_profile);
    installFlashPlayer(m_profile);
    // From here on the cache clean knows the profile's cookies.
    ProfileCookies::of(m_profile);
    // A download the program asked for again goes where the player chose,
    // whether its window is still there or not; the others are their page's
    // (WebBrowser), and the engine drops those no control takes.
    connect(m_profile, &QWebEngineProfile::downloadRequested, this, [this](QWebEngineDownloadRequest *download) {
        if (const std::optional<QString> path = m_programDownloads.take(download->url())) {
            const QFileInfo target(*path);
            download->setDownloadDirectory(target.absolutePath());
            download->setDownloadFileName(target.fileName());
            download->accept();
            return;
        }
        // The engine deletes a download no control took.
        QTimer::singleShot(0, this, [left = QPointer<QWebEngineDownloadRequest>(download), url = download->url()] {
            if (!left)
                qWarning().noquote() << QStringLiteral("Veldmoor: a download refused to %1: no page asked for it.")
                                            .arg(addressForLog(url.toString()));
        });
    });
}

BrowserProfile::~BrowserProfile()
{
    m_profile->removeAllUrlSchemeHandlers();
    const QString database = cookieDatabasePath(m_profile->persistentStoragePath());
    const QDateTime lastWrite = QFileInfo(database).lastModified();
    const bool pending = m_storageWritable
                         && cookieWriteMayBePending(ProfileCookies::of(m_profile)->lastChange(), lastWrite,
                                                    QDateTime::currentDateTime());
    delete m_profile;
    // Measured: the write comes within about 10 ms of the profile's end.
    if (pending && !waitForCookieWrite(database, lastWrite, 2000))
        qWarning().noquote() << QStringLiteral("Veldmoor: the last logins may not have been saved in %1.")
                                    .arg(QDir::toNativeSeparators(database));
}

void BrowserProfile::registerSchemes()
{
    // The engine serves the program's own resources under qrc: to every page
    // of every profile, and a profile refuses to give that handler up (the
    // scheme counts as the engine's own). So the scheme is registered here
    // first, as the engine would, but as one of local resources, which no
    // web page, frame or popup may load: a page could pose as the launcher.
    QWebEngineUrlScheme resources(QByteArrayLiteral("qrc"));
    resources.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::ViewSourceAllowed
                       | QWebEngineUrlScheme::LocalScheme);
    QWebEngineUrlScheme::registerScheme(resources);

    QWebEngineUrlScheme scheme(NavigationBridge::urlScheme());
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    // A partner's content policy ("connect-src 'self'") must not cut the
    // program's script off from the program.
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled
                    | QWebEngineUrlScheme::ContentSecurityPolicyIgnored);
    QWebEngineUrlScheme::registerScheme(scheme);
    registerLinkScheme();
    registerFlashPlayerScheme();
}
