#include "browser/flash/flashplayer.h"

#include "browser/flash/flashfiles.h"
#include "browser/flash/flashschemehandler.h"
#include "browser/flash/flashstorage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QUuid>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlScheme>

namespace {

// One of the player's scripts, with its placeholder filled in, run in every
// frame as each document is created. They share one name, by which they can
// be found.
QWebEngineScript frameScript(const QString &name, quint32 world, const QString &placeholder, const QString &value)
{
    QFile file(QStringLiteral(":/flash/%1.js").arg(name));
    file.open(QIODevice::ReadOnly);
    QWebEngineScript script;
    script.setName(QStringLiteral("veldmoor-flash"));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(world);
    script.setRunsOnSubFrames(true);
    script.setSourceCode(QString::fromUtf8(file.readAll()).replace(placeholder, value));
    return script;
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

QString flashPlayerFolder()
{
    return findFlashPlayerFolder(
        {QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(VELDMOOR_RUFFLE_FROM_PROGRAM)),
         QStringLiteral(VELDMOOR_RUFFLE_BUILD_DIR)});
}

void installFlashPlayer(QWebEngineProfile *profile)
{
    const QString token = QUuid::createUuid().toString(QUuid::Id128);
    profile->installUrlSchemeHandler(
        flashPlayerScheme(), new FlashSchemeHandler(flashPlayerFolder(), flashSitesFile(profile), token, profile));

    // The plug-in played its sound without waiting for a click.
    profile->settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);

    // The player defines custom elements, which exist only in the page's own world.
    profile->scripts()->insert(frameScript(QStringLiteral("loader"), QWebEngineScript::MainWorld,
                                           QStringLiteral("@PLAYER@"), flashPlayerBaseUrl()));
    // Whatever the page does, it cannot reach the program's world and its token.
    profile->scripts()->insert(frameScript(QStringLiteral("runreport"), QWebEngineScript::ApplicationWorld,
                                           QStringLiteral("@REPORT@"), flashRunReportUrl(token)));
}
