#include "browser/flash/flashfiles.h"

#include <QDir>
#include <QRegularExpression>
#include <QUrl>

namespace {
const QString kHost = QStringLiteral("ruffle");
}

QByteArray flashPlayerScheme()
{
    return QByteArrayLiteral("veldmoor-flash");
}

QString flashPlayerBaseUrl()
{
    return QString::fromLatin1(flashPlayerScheme()) + QStringLiteral("://") + kHost + QLatin1Char('/');
}

QString findFlashPlayerFolder(const QStringList &candidates)
{
    for (const QString &folder : candidates)
        if (!folder.isEmpty() && QFileInfo(QDir(folder), QStringLiteral("ruffle.js")).isFile())
            return folder;
    return QString();
}

QString flashPlayerFileName(const QUrl &url)
{
    static const QRegularExpression file(QStringLiteral("^/([A-Za-z0-9_-][A-Za-z0-9._-]*\\.(js|wasm))$"));
    if (url.scheme() != QLatin1String(flashPlayerScheme()) || url.host() != kHost)
        return QString();
    const QRegularExpressionMatch match = file.match(url.path(QUrl::FullyDecoded));
    return match.hasMatch() ? match.captured(1) : QString();
}

QString flashRunReportUrl(const QString &token)
{
    return flashPlayerBaseUrl() + QStringLiteral("ran/") + token;
}

bool isFlashRunReport(const QUrl &url, const QString &token)
{
    return !token.isEmpty() && url.scheme() == QLatin1String(flashPlayerScheme()) && url.host() == kHost
           && url.path(QUrl::FullyDecoded) == QStringLiteral("/ran/") + token;
}

QByteArray flashPlayerFileType(const QString &fileName)
{
    if (fileName.endsWith(QLatin1String(".wasm")))
        return QByteArrayLiteral("application/wasm");
    if (fileName.endsWith(QLatin1String(".js")))
        return QByteArrayLiteral("text/javascript");
    return QByteArrayLiteral("application/octet-stream");
}

bool isFlashSharedObject(const QString &value)
{
    const auto decoded = QByteArray::fromBase64Encoding(value.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return false;
    const QByteArray &data = *decoded;
    static const QByteArray header("\x00\x04\x00\x00\x00\x00", 6);
    return data.size() >= 16 && data[0] == '\x00' && data[1] == '\xbf' && data.mid(6, 4) == "TCSO"
           && data.mid(10, 6) == header;
}
