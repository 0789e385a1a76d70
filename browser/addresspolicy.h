#pragma once

// Which addresses pages and the program may go to, and which pages count as
// one site: the rules every window, popup and hand-over shares.

#include <QString>
#include <QUrl>

// An http or https address with a host.
bool isWebAddress(const QUrl &url);

// Whether a page may take itself or one of its frames to `url`, by any path:
// its script, a link, a form, its server's redirect, a popup. Web addresses
// and the blank page; in frames also the documents a page makes itself
// (srcdoc, data:, blob:). Local files, the engine's own pages, the program's
// schemes and schemes the desktop would hand to another program are refused.
bool pageMayOpen(const QUrl &url, bool topLevel);

// Whether the program loads an address in a window: a web address, the blank
// page, or nothing (an empty address leaves the window blank).
bool programMayLoad(const QString &address);

// The registrable domain of a host ("partner.example" for
// "passport.partner.example"), by the public-suffix list. An IP address, a
// single-label host such as "localhost" and a public suffix itself stand only
// for themselves.
QString registrableDomain(const QString &host);

// Two web addresses or origins of one site: the same registrable domain,
// whatever their schemes and ports.
bool sameSite(const QUrl &a, const QUrl &b);

// An address as the engine and scripts, each writing it in its own way
// ("{" as "%7B", "http://a.example" as "http://a.example/"), compare it.
QString comparableAddress(const QUrl &url);

// How a refusal names an address's scheme: the scheme, or that the address
// does not parse.
QString schemeOf(const QString &address);
