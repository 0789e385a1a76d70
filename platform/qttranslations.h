#pragma once

// Qt's own translations of its standard texts (the buttons of message boxes
// and file dialogs) in the program's language, Simplified Chinese, whatever
// the user's locale: the rest of the program's surface is Chinese as well.
// Installed into the running application; false when the system lacks them
// (Debian: qt6-translations-l10n), and Qt's English texts stay.
bool installQtTranslations();
