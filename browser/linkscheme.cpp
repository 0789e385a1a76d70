// The partners' link scheme, made known to the engine so that every navigation to one reaches the program.
#include "browser/linkscheme.h"

#include <QRegularExpression>
#include <QUrl>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>

namespace {

class RefusingHandler : public QWebEngineUrlSchemeHandler
{
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    // Aborted rather than failed: a navigation that ends so leaves its page as it was.
    void requestStarted(QWebEngineUrlRequestJob *job) override { job->fail(QWebEngineUrlRequestJob::RequestAborted); }
};

} // namespace

QByteArray linkScheme()
{
    return QByteArrayLiteral("client");
}

void registerLinkScheme()
{
    // No flags: not secure, not local, and no fetch() or XMLHttpRequest may
    // reach it (CorsEnabled is off).
    QWebEngineUrlScheme scheme(linkScheme());
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    QWebEngineUrlScheme::registerScheme(scheme);
}

void installLinkSchemeHandler(QWebEngineProfile *profile)
{
    profile->installUrlSchemeHandler(linkScheme(), new RefusingHandler(profile));
}

bool isOfLinkScheme(const QUrl &url)
{
    return url.scheme() == QLatin1String(linkScheme());
}

QString linkAddressText(const QUrl &url)
{
    if (url.isValid())
        return url.toString(QUrl::FullyEncoded);
    // Qt's error text names the part it failed on: ...; source was "loadgame%7Chttp"; scheme = "client", ...
    // (or the whole address, where it failed on that).
    static const QRegularExpression source(QStringLiteral("source was \"([^\"]*)\""));
    const QRegularExpressionMatch found = source.match(url.errorString());
    if (!found.hasMatch())
        return {};
    if (found.captured(1).startsWith(url.scheme() + QLatin1String("://")))
        return found.captured(1);
    const QString path = url.path(QUrl::FullyEncoded);
    QString text = url.scheme() + QLatin1String("://") + QUrl::fromPercentEncoding(found.captured(1).toUtf8());
    // The host ended at the game address's own "scheme:", which Qt took for an empty port.
    if (path.startsWith(QLatin1String("//")))
        text += QLatin1Char(':');
    text += path;
    if (url.hasQuery())
        text += QLatin1Char('?') + url.query(QUrl::FullyEncoded);
    if (url.hasFragment())
        text += QLatin1Char('#') + url.fragment(QUrl::FullyEncoded);
    return text;
}
