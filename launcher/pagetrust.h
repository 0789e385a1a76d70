// Which documents of the launcher's page speak for the partner.
#pragma once

#include "browser/navigationrequest.h"

class QUrl;

// The top page is the partner's, and so is a frame of the top page's own site
// inside frames of that site only. Frames of other sites, and frames inside
// them, are strangers. A document the engine names by its origin alone is the
// partner's when that origin is of the top page's site.
bool isPartnerDocument(const DocumentOrigin &document, const QUrl &topPage);

// Whether the program or the partner asked for `request`, judged by the
// document that started it. A navigation whose maker no one can name (in a
// page whose navigations the engine does not name) is a stranger's.
bool madeByPartner(const NavigationRequest &request, const QUrl &topPage);

// Whether the launcher's page may change by `request`: frames go where they
// go, the top page only where the program or the partner sends it (links,
// forms, scripts and redirects of the top page and of the partner's frames).
bool launcherTakesNavigation(const NavigationRequest &request, const QUrl &topPage);

// How the log names the maker of a navigation that was refused: its origin,
// or that no one can name it.
QString makerForLog(const NavigationRequest &request);
