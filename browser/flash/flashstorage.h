#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWebEngineProfile;

// The sites (origins) where the player ran, one a line in the profile's
// folder, the latest last, at most kMostFlashSites of them. Written off the
// user-interface thread, in the order asked; reading waits for the writes
// asked before.
constexpr int kMostFlashSites = 300;
QString flashSitesFile(const QWebEngineProfile *profile);
QStringList readFlashSites(const QString &file);
void writeFlashSites(const QString &file, const QStringList &sites);
// `sites` with `site` noted as the latest, the oldest going beyond the limit.
QStringList withFlashSite(QStringList sites, const QString &site);

// Removes the Flash shared objects the player saved in the local storage of
// every site it ran on, and nothing else of the sites' data. Works in the
// background on the engine; `done` runs when all sites are clean.
void clearFlashPlayerStorage(QWebEngineProfile *profile, const std::function<void()> &done = {});
