#include "browser/flash/flashstorage.h"

#include "browser/flash/flashfiles.h"
#include "platform/keptlines.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <algorithm>

namespace {

// Visits each site in a blank document of the site's origin (nothing is
// loaded from the network) and removes the shared objects from its storage.
class FlashStorageCleaner : public QObject
{
public:
    FlashStorageCleaner(QWebEngineProfile *profile, const QStringList &sites, const std::function<void()> &done)
        : QObject(profile), m_page(new QWebEnginePage(profile, this)), m_sites(sites), m_done(done)
    {
        connect(m_page, &QWebEnginePage::loadFinished, this, &FlashStorageCleaner::handleLoadFinished);
    }

    void next()
    {
        if (m_sites.isEmpty()) {
            if (m_done)
                m_done();
            deleteLater();
            return;
        }
        m_page->setHtml(QStringLiteral("<!DOCTYPE html><title></title>"), QUrl(m_sites.takeFirst() + QLatin1Char('/')));
    }

private:
    void handleLoadFinished(bool ok)
    {
        if (!ok) {
            next();
            return;
        }
        m_page->runJavaScript(
            QStringLiteral("(function () {"
                           "  var s = window.localStorage, all = [];"
                           "  for (var i = 0; i < s.length; ++i) all.push([s.key(i), s.getItem(s.key(i))]);"
                           "  return all;"
                           "})()"),
            QWebEngineScript::ApplicationWorld,
            [this](const QVariant &entries) { removeSharedObjects(entries.toList()); });
    }

    void removeSharedObjects(const QVariantList &entries)
    {
        QJsonArray keys;
        for (const QVariant &entry : entries) {
            const QVariantList pair = entry.toList();
            if (pair.size() == 2 && isFlashSharedObject(pair[1].toString()))
                keys.append(pair[0].toString());
        }
        const QString list = QString::fromUtf8(QJsonDocument(keys).toJson(QJsonDocument::Compact));
        m_page->runJavaScript(
            QStringLiteral("%1.forEach(function (k) { window.localStorage.removeItem(k); });").arg(list),
            QWebEngineScript::ApplicationWorld, [this](const QVariant &) { next(); });
    }

    QWebEnginePage *m_page;
    QStringList m_sites;
    std::function<void()> m_done;
};

} // namespace

QString flashSitesFile(const QWebEngineProfile *profile)
{
    return QDir(profile->persistentStoragePath()).filePath(QStringLiteral("flash-sites"));
}

QStringList readFlashSites(const QString &file)
{
    const QStringList sites = readKeptLines(file);
    return sites.mid(std::max<qsizetype>(0, sites.size() - kMostFlashSites));
}

void writeFlashSites(const QString &file, const QStringList &sites)
{
    writeKeptLines(file, sites);
}

QStringList withFlashSite(QStringList sites, const QString &site)
{
    sites.removeAll(site);
    sites << site;
    return sites.mid(std::max<qsizetype>(0, sites.size() - kMostFlashSites));
}

void clearFlashPlayerStorage(QWebEngineProfile *profile, const std::function<void()> &done)
{
    (new FlashStorageCleaner(profile, readFlashSites(flashSitesFile(profile)), done))->next();
}
