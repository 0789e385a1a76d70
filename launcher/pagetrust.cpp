// Which documents of the launcher's page speak for the partner.
#include "launcher/pagetrust.h"

#include "browser/addresspolicy.h"

#include <algorithm>

bool isPartnerDocument(const DocumentOrigin &document, const QUrl &topPage)
{
    if (document.topLevel)
        return true;
    const auto ofTheSite = [&topPage](const QUrl &origin) { return sameSite(origin, topPage); };
    return ofTheSite(document.origin) && std::all_of(document.ancestors.begin(), document.ancestors.end(), ofTheSite);
}

bool madeByPartner(const NavigationRequest &request, const QUrl &topPage)
{
    switch (request.Source) {
    case NavigationSource::Program:
        return true;
    case NavigationSource::Page:
    case NavigationSource::Initiator:
        return isPartnerDocument(request.Maker, topPage);
    case NavigationSource::Other:
        break;
    }
    return false;
}

bool launcherTakesNavigation(const NavigationRequest &request, const QUrl &topPage)
{
    return !request.TopLevel || madeByPartner(request, topPage);
}

QString makerForLog(const NavigationRequest &request)
{
    switch (request.Source) {
    case NavigationSource::Program:
        return QStringLiteral("the program");
    case NavigationSource::Page:
        if (request.Maker.topLevel)
            return QStringLiteral("the login page");
        [[fallthrough]];
    case NavigationSource::Initiator:
        // An opaque origin (a sandboxed frame, a data: document) is "null".
        return request.Maker.origin.isValid() && !request.Maker.origin.isEmpty()
                   ? QStringLiteral("a document of %1").arg(request.Maker.origin.toString())
                   : QStringLiteral("a document of an opaque origin");
    case NavigationSource::Other:
        break;
    }
    return QStringLiteral("a document the engine does not name");
}
