#pragma once

class QWebEngineDownloadRequest;
class QWidget;

// A page's download starts only once the player has chosen where to save it;
// closing the dialog cancels the download.
void PromptForDownload(QWebEngineDownloadRequest *download, QWidget *parent);
