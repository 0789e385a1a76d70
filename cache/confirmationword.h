#pragma once

#include <QString>

// Whether the typed text is the confirmation word, in any letter case.
bool isConfirmationWord(const QString &text);
// Whether the confirmation box's text lets the cleaning start: the word and
// nothing else, exactly three characters.
bool confirmsCleaning(const QString &text);
