#include "browser/flash/flashplayer.h"

#include "browser/flash/flashfiles.h"
#include "browser/flash/flashschemehandler.h"
#include "browser/flash/flashstorage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlScheme>

namespace {

QString loaderSource()
{
    QFile file(QStringLiteral(":/flash/loader.js"));
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll()).replace(QLatin1String("@PLAYER@"), flashPlayerBaseUrl());
}

} // namespace

void registerFlashPlayerScheme()
{
    QWebEngineUrlScheme scheme(flashPlayerScheme());
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    // Partner pages are plain http: they must be allowed to load scripts and
    // WebAssembly from here, whatever their own content policy says.
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled
                    | QWebEngineUrlScheme::ContentSecurityPolicyIgnored);
    QWebEngineUrlScheme::registerScheme(scheme);
}

void installFlashPlayer(QWebEngineProfile *profile)
{
    const QString folder = findFlashPlayerFolder(
        {QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(VELDMOOR_RUFFLE_FROM_PROGRAM)),
         QStringLiteral(VELDMOOR_RUFFLE_BUILD_DIR)});
    profile->installUrlSchemeHandler(flashPlayerScheme(),
                                     new FlashSchemeHandler(folder, flashSitesFile(profile), profile));

    // The plug-in played its sound without waiting for a click.
    profile->settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);

    QWebEngineScript loader;
    loader.setName(QStringLiteral("veldmoor-flash"));
    loader.setInjectionPoint(QWebEngineScript::DocumentCreation);
    // The player defines custom elements, which exist only in the page's own world.
    loader.setWorldId(QWebEngineScript::MainWorld);
    loader.setRunsOnSubFrames(true);
    loader.setSourceCode(loaderSource());
    profile->scripts()->insert(loader);
}
