#include "browser/downloadprompt.h"

#include "browser/pagedialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QWebEngineDownloadRequest>
#include <utility>

namespace {

bool promptOpen = false;

} // namespace

void PromptForDownload(QWebEngineDownloadRequest *download, QWidget *parent)
{
    if (promptOpen) {
        qWarning("Download refused: another download waits for the player's choice");
        download->cancel();
        return;
    }
    const QString suggested = QDir(download->downloadDirectory()).filePath(download->downloadFileName());
    QFileDialog dialog(parent, QStringLiteral("保存文件"), suggested);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    promptOpen = true;
    const bool chosen = WaitForAnswer(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    promptOpen = false;
    if (!chosen) {
        download->cancel();
        return;
    }
    const QFileInfo target(dialog.selectedFiles().constFirst());
    download->setDownloadDirectory(target.absolutePath());
    download->setDownloadFileName(target.fileName());
    download->accept();
}
