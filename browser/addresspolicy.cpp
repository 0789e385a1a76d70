// Which addresses pages and the program may go to, and what counts as one site.
#include "browser/addresspolicy.h"

#include <QHostAddress>
#include <QNetworkCookie>
#include <QNetworkCookieJar>

namespace {

// Qt keeps its public-suffix list private; its cookie rules, which refuse a
// cookie for a public suffix ("co.uk", "github.io"), are the public way to it.
// Where Qt was built without the list, only single labels count as suffixes.
class PublicSuffixes : public QNetworkCookieJar
{
public:
    bool contains(const QString &domain) const
    {
        QNetworkCookie probe(QByteArrayLiteral("probe"), QByteArrayLiteral("1"));
        probe.setDomain(QLatin1Char('.') + domain);
        return !validateCookie(probe, QUrl(QStringLiteral("http://probe.") + domain + QLatin1Char('/')));
    }
};

} // namespace

bool isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
           && !url.host().isEmpty();
}

bool pageMayOpen(const QUrl &url, bool topLevel)
{
    if (isWebAddress(url))
        return true;
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme();
    if (scheme == QLatin1String("about"))
        return url.path() == QLatin1String("blank") || (!topLevel && url.path() == QLatin1String("srcdoc"));
    return !topLevel && (scheme == QLatin1String("data") || scheme == QLatin1String("blob"));
}

bool programMayLoad(const QString &address)
{
    if (address.isEmpty() || address == QLatin1String("about:blank"))
        return true;
    return isWebAddress(QUrl(address));
}

QString registrableDomain(const QString &host)
{
    QString name = host.toLower();
    if (name.endsWith(QLatin1Char('.')))
        name.chop(1);
    if (name.isEmpty() || !QHostAddress(name).isNull() || !name.contains(QLatin1Char('.')))
        return name;
    const PublicSuffixes suffixes;
    const QStringList labels = name.split(QLatin1Char('.'));
    // The last label is always a suffix: reserved names ("example", "test")
    // are on no list.
    for (qsizetype count = 2; count < labels.size(); ++count) {
        const QString domain = labels.mid(labels.size() - count).join(QLatin1Char('.'));
        if (!suffixes.contains(domain))
            return domain;
    }
    return name;
}

bool sameSite(const QUrl &a, const QUrl &b)
{
    if (!isWebAddress(a) || !isWebAddress(b))
        return false;
    return registrableDomain(a.host()) == registrableDomain(b.host());
}

QString schemeOf(const QString &address)
{
    const QUrl url(address);
    if (!url.isValid() || url.scheme().isEmpty())
        return QStringLiteral("(an address that does not parse)");
    return url.scheme() + QLatin1Char(':');
}

QString comparableAddress(const QUrl &url)
{
    return url.adjusted(QUrl::NormalizePathSegments | QUrl::StripTrailingSlash).toString(QUrl::FullyEncoded);
}
