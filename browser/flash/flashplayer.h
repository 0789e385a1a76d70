#pragma once

#include <QString>

class QWebEngineProfile;

// Registers the player's scheme; must run before the application object is created.
void registerFlashPlayerScheme();

// The folder the player's files are served from: beside the installed
// program, else in the build folder; empty when neither holds them.
QString flashPlayerFolder();

// Makes every page of the profile, in every frame, replace its Flash content
// (<embed> and <object>) with the bundled player, which then starts by itself
// with sound. Pages without Flash content only get a small loader, and a
// listener in the program's world that tells it where a movie played.
void installFlashPlayer(QWebEngineProfile *profile);
