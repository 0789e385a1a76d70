#pragma once

#include <QString>

class QWebEngineProfile;

// The language the pages and the engine speak: Simplified Chinese, as the
// program does, whatever the desktop's language. Servers that choose their
// language by the request's Accept-Language answer in Chinese, pages read
// "zh-CN" from navigator.language, and the engine's own texts (a form's
// validation bubbles, the file and date fields, its error pages) come from
// its Chinese locale file. The engine takes its locale from the process's
// (under LANG=C: English) unless told otherwise as it starts; the header and
// navigator.languages come from the profile alone, and without a list of its
// own under LANG=C a request carries no Accept-Language at all.

// What every request of the profile's pages says in Accept-Language.
QString pageLanguages();

// Gives the engine its locale; call before the application object exists,
// after the environment's engine flags have been checked.
void chooseEngineLanguage();

// Has the profile's pages send pageLanguages() and report it to scripts.
void speakPageLanguages(QWebEngineProfile *profile);
