#include "browser/flash/flashschemehandler.h"

#include "browser/flash/flashfiles.h"
#include "browser/flash/flashstorage.h"

#include <QDir>
#include <QFile>
#include <QWebEngineUrlRequestJob>

FlashSchemeHandler::FlashSchemeHandler(const QString &folder, const QString &sitesFile, QObject *parent)
    : QWebEngineUrlSchemeHandler(parent), m_folder(folder), m_sitesFile(sitesFile)
{
}

void FlashSchemeHandler::requestStarted(QWebEngineUrlRequestJob *job)
{
    const QString name = FlashPlayerFileName(job->requestUrl());
    if (name.isEmpty() || m_folder.isEmpty()) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    auto *file = new QFile(QDir(m_folder).filePath(name), job);
    if (!file->open(QIODevice::ReadOnly)) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    if (name == QLatin1String("ruffle.js"))
        noteSite(job->initiator());
    job->reply(FlashPlayerFileType(name), file);
}

void FlashSchemeHandler::noteSite(const QUrl &origin)
{
    const QString site = origin.toString(QUrl::FullyEncoded);
    if (origin.scheme() != QLatin1String("http") && origin.scheme() != QLatin1String("https"))
        return;
    QStringList sites = ReadFlashSites(m_sitesFile);
    if (sites.contains(site))
        return;
    sites << site;
    WriteFlashSites(m_sitesFile, sites);
}
