#pragma once

class QWebEngineDownloadRequest;
class QWidget;

// A page's download starts only once the player has chosen where to save it;
// closing the dialog cancels the download. One prompt at a time: a download
// asked for while one is open is cancelled, so that no page keeps the player
// answering them.
void PromptForDownload(QWebEngineDownloadRequest *download, QWidget *parent);
