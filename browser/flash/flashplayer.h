#pragma once

class QWebEngineProfile;

// Registers the player's scheme; must run before the application object is created.
void registerFlashPlayerScheme();

// Makes every page of the profile, in every frame, replace its Flash content
// (<embed> and <object>) with the bundled player, which then starts by itself
// with sound. Pages without Flash content only get a small loader.
void installFlashPlayer(QWebEngineProfile *profile);
