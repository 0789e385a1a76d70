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
        return isPartnerDocument(request.Maker, topPage);
    case NavigationSource::Other:
        break;
    }
    return request.LastInput && !request.LastInput->topLevel && isPartnerDocument(*request.LastInput, topPage);
}

bool launcherTakesNavigation(const NavigationRequest &request, const QUrl &topPage)
{
    return !request.TopLevel || madeByPartner(request, topPage);
}
