#pragma once

class CacheService;
class QWebEngineProfile;

// Deletes every entry of the service's cache except cookies, one entry at a
// time through a single buffer that grows when an entry does not fit.
void DeleteIECache(CacheService &service);
// The same over an engine profile: its HTTP cache, keeping its cookies.
// Returns how many of the cache's entries went, for the player's notice.
int DeleteIECache(QWebEngineProfile *profile);

// Deletes what Flash content stored for the user: the Flash Player's shared
// objects and their per-site settings under the home folder, and those the
// bundled player keeps in the sites' storage of the engine profile (none
// without a profile).
void DeleteFlashCache(QWebEngineProfile *profile);
