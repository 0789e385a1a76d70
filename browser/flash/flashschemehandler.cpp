#include "browser/flash/flashschemehandler.h"

#include "browser/flash/flashfiles.h"
#include "browser/flash/flashstorage.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QWebEngineUrlRequestJob>

FlashSchemeHandler::FlashSchemeHandler(const QString &folder, const QString &sitesFile, const QString &token,
                                       QObject *parent)
    : QWebEngineUrlSchemeHandler(parent), m_folder(folder), m_sitesFile(sitesFile), m_token(token)
{
}

void FlashSchemeHandler::requestStarted(QWebEngineUrlRequestJob *job)
{
    // The site is the engine's word for the document that asked, never the script's.
    if (isFlashRunReport(job->requestUrl(), m_token)) {
        noteSite(job->initiator());
        job->reply(QByteArrayLiteral("text/plain"), new QBuffer(job));
        return;
    }
    const QString name = flashPlayerFileName(job->requestUrl());
    if (name.isEmpty() || m_folder.isEmpty()) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    auto *file = new QFile(QDir(m_folder).filePath(name), job);
    if (!file->open(QIODevice::ReadOnly)) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    job->reply(flashPlayerFileType(name), file);
}

void FlashSchemeHandler::noteSite(const QUrl &origin)
{
    const QString site = origin.toString(QUrl::FullyEncoded);
    if (origin.scheme() != QLatin1String("http") && origin.scheme() != QLatin1String("https"))
        return;
    if (!m_sites)
        m_sites = readFlashSites(m_sitesFile);
    if (!m_sites->isEmpty() && m_sites->constLast() == site)
        return;
    m_sites = withFlashSite(*m_sites, site);
    writeFlashSites(m_sitesFile, *m_sites);
}
