// Navigation requests from the forms the program and the frame script write them in.
#include "browser/navigationforms.h"

#include <QJsonArray>
#include <QJsonObject>

QWebEngineHttpRequest httpRequestFor(const QString &url, const QByteArray &postData, const QString &headers)
{
    QWebEngineHttpRequest http(QUrl(url),
                               postData.isEmpty() ? QWebEngineHttpRequest::Get : QWebEngineHttpRequest::Post);
    if (!postData.isEmpty())
        http.setPostData(postData);
    for (const QString &line : headers.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon > 0)
            http.setHeader(line.left(colon).trimmed().toLatin1(), line.mid(colon + 1).trimmed().toLatin1());
    }
    return http;
}

DocumentOrigin reportingDocument(const QJsonObject &report)
{
    DocumentOrigin document;
    document.origin = QUrl(report.value(QLatin1String("origin")).toString());
    document.topLevel = report.value(QLatin1String("top")).toBool();
    for (const QJsonValue &ancestor : report.value(QLatin1String("ancestors")).toArray())
        document.ancestors.append(QUrl(ancestor.toString()));
    return document;
}

NavigationRequest pageNavigationFromReport(const QJsonObject &report)
{
    NavigationRequest request;
    request.Url = report.value(QLatin1String("url")).toString();
    request.Maker = reportingDocument(report);
    request.TopLevel = request.Maker.topLevel || report.value(QLatin1String("aim")).toString() == QLatin1String("top");
    if (!request.TopLevel)
        request.TargetFrameName = report.value(QLatin1String("frame")).toString();
    request.Source = NavigationSource::Page;
    if (report.value(QLatin1String("method")).toString() == QLatin1String("POST")) {
        request.PostData = report.value(QLatin1String("body")).toString().toUtf8();
        request.Headers = QStringLiteral("Content-Type: %1\r\n").arg(report.value(QLatin1String("type")).toString());
    }
    return request;
}
