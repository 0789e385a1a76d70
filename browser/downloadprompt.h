// Where the player saves a page's download.
#pragma once

class QWebEngineDownloadRequest;
class QWidget;

// A page's download starts only once the player has chosen where to save it;
// closing the dialog cancels the download. The dialog opens in the player's
// Downloads folder (the desktop's, through xdg-user-dirs; made when missing,
// the home folder where none can be), with the page's name made safe
// (safeDownloadName); the player may still choose any other. The prompt holds up the engine's work,
// and with it the next download, but not the program's windows: the player
// can always leave a page that asks for download after download.
void promptForDownload(QWebEngineDownloadRequest *download, QWidget *parent);
