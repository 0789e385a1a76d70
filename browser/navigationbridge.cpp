#include "browser/navigationbridge.h"

#include "browser/pageevents.h"

#include <QBuffer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QUrlQuery>
#include <QWebEngineUrlRequestJob>

NavigationBridge::NavigationBridge(QObject *parent) : QWebEngineUrlSchemeHandler(parent)
{
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    m_token = QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(words), sizeof words).toHex());
}

QByteArray NavigationBridge::urlScheme()
{
    return QByteArrayLiteral("veldmoor-bridge");
}

int NavigationBridge::attach(PageEvents *page)
{
    const int id = m_nextId++;
    m_pages.insert(id, page);
    return id;
}

void NavigationBridge::detach(int pageId)
{
    m_pages.remove(pageId);
}

QWebEngineScript NavigationBridge::frameScript(int pageId) const
{
    QFile file(QStringLiteral(":/browser/bridge.js"));
    file.open(QIODevice::ReadOnly);
    QWebEngineScript script;
    script.setName(QStringLiteral("veldmoor-bridge"));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setRunsOnSubFrames(true);
    script.setSourceCode(QString::fromUtf8(file.readAll())
                             .replace(QLatin1String("@TOKEN@"), m_token)
                             .replace(QLatin1String("@PAGE@"), QString::number(pageId)));
    return script;
}

void NavigationBridge::requestStarted(QWebEngineUrlRequestJob *job)
{
    // Path: /TOKEN/PAGE, query: d=JSON
    const QUrl url = job->requestUrl();
    const QStringList parts = url.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    PageEvents *page = parts.size() == 2 && parts[0] == m_token ? m_pages.value(parts[1].toInt()) : nullptr;
    if (!page) {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    const QString data = QUrlQuery(url).queryItemValue(QStringLiteral("d"), QUrl::FullyDecoded);
    const QJsonObject report = QJsonDocument::fromJson(data.toUtf8()).object();
    const QByteArray answer = page->frameReport(report);
    auto *buffer = new QBuffer(job);
    buffer->setData(answer);
    job->reply(QByteArrayLiteral("text/plain"), buffer);
}
