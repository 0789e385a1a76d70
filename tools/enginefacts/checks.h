// The probe's checks, one engine fact each, and the child runs some need.
#pragma once

#include "tools/enginefacts/fact.h"

#include <QList>

class FactServer;

Fact checkMergedLoads(FactServer &server);
Fact checkMemoryCache(FactServer &server);
Fact checkLazyCookies(FactServer &server);
Fact checkLoadGameLink(FactServer &server);
Fact checkFrameNavigation(FactServer &server);
Fact checkRootSandbox();
Fact checkWrittenPopup();
// Who started a top-level navigation, and load-game links once their scheme is known.
QList<Fact> checkInitiator();
// The blocklist's refusal, and the later engine's need of ANGLE.
QList<Fact> checkSoftwareWebGL();

// What a child run does: load a page and tell whether it loaded, or say
// which WebGL contexts a page gets.
inline const QString kPageProcessChild = QStringLiteral("--child-page-process");
inline const QString kWebGLChild = QStringLiteral("--child-webgl");
// Registers the link scheme, which the other checks must not see.
inline const QString kInitiatorChild = QStringLiteral("--child-initiator");
// Opens windows blank and writes into them, which may end it; `printed`: their
// pages asked for their print first.
inline const QString kWrittenPopupChild = QStringLiteral("--child-written-popup");
inline const QString kWrittenPopupPrintedChild = QStringLiteral("--child-written-popup-printed");
int runPageProcessChild();
int runWrittenPopupChild(bool printed);
int runWebGLChild();
int runInitiatorChild();
// Before the child's application object.
void registerInitiatorChildScheme();
