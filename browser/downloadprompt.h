// Where the player saves a page's download.
#pragma once

#include <QString>
#include <functional>

class QWidget;

// Asks the player where to save a download the page named `suggestedName`,
// beside the program's windows: the dialog opens in the player's Downloads
// folder (the desktop's, through xdg-user-dirs; made when missing, the home
// folder where none can be), with the page's name made safe
// (safeDownloadName); the player may still choose any other. `chosen` hears
// the path once the player has chosen; closing the dialog gives nothing.
void askWhereToSave(QWidget *parent, const QString &suggestedName, std::function<void(const QString &path)> chosen);
