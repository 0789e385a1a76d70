// Which documents of the launcher's page speak for the partner.
#pragma once

#include "browser/navigationrequest.h"

class QUrl;

// The top page is the partner's, and so is a frame of the top page's own site
// inside frames of that site only. Frames of other sites, and frames inside
// them, are strangers.
bool isPartnerDocument(const DocumentOrigin &document, const QUrl &topPage);

// Whether the program or the partner asked for `request`. A navigation of the
// top page that the page did not announce comes from elsewhere: a frame of
// another origin, a window the page opened, the engine. The engine lets a
// frame of another origin send the top page on only right after the player's
// click or key in it, so such a navigation is the partner's when the player's
// last input went to a frame of the partner's; everything else is a
// stranger's.
bool madeByPartner(const NavigationRequest &request, const QUrl &topPage);

// Whether the launcher's page may change by `request`: frames go where they
// go, the top page only where the program or the partner sends it (links,
// forms, scripts and redirects of the top page and of the partner's frames).
bool launcherTakesNavigation(const NavigationRequest &request, const QUrl &topPage);
