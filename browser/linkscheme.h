// The partners' link scheme, made known to the engine so that every navigation to one reaches the program.
#pragma once

#include <QByteArray>
#include <QString>

class QUrl;
class QWebEngineProfile;

// Partners' pages hand over with "client://loadgame|GAME". The engine drops a
// navigation to a scheme it does not know before the program hears of it (a
// frame's script sending the top page there, a server's redirect): made known
// with a handler of the program's, every such navigation reaches the request
// interceptor as an ordinary request, named by the document that started it.
// The handler itself must never see one: Qt 6.4 crashes when a request of the
// scheme whose address it cannot parse (as every load-game link is) reaches a
// handler, so each page's interceptor ends them all first (BrowserPage).
QByteArray linkScheme();

// Before the application object exists.
void registerLinkScheme();
// On the program's profile: a handler that refuses whatever still comes to it.
void installLinkSchemeHandler(QWebEngineProfile *profile);

bool isOfLinkScheme(const QUrl &url);

// The text of an address of the scheme as the page wrote it. Qt cannot parse
// a load-game link ("loadgame|http:" is no host): it keeps the link's path,
// query and fragment, and names the part before them only in its error text,
// from which it is taken back here. Empty when that part cannot be found.
QString linkAddressText(const QUrl &url);
