#pragma once

class CacheService;

// Deletes every entry of the service's cache except cookies, one entry at a
// time through a single buffer that grows when an entry does not fit.
void DeleteIECache(CacheService &service);
// The same over the program's engine profile: its HTTP cache, keeping its cookies.
void DeleteIECache();

// Deletes what Flash content stored for the user: the Flash Player's shared
// objects and their per-site settings under the home folder.
void DeleteFlashCache();
