#include "browser/downloadprompt.h"

#include "browser/pagedialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QWebEngineDownloadRequest>

void PromptForDownload(QWebEngineDownloadRequest *download, QWidget *parent)
{
    const QString suggested = QDir(download->downloadDirectory()).filePath(download->downloadFileName());
    QFileDialog dialog(parent, QStringLiteral("保存文件"), suggested);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    const bool chosen = WaitForAnswer(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    if (!chosen) {
        download->cancel();
        return;
    }
    const QFileInfo target(dialog.selectedFiles().constFirst());
    download->setDownloadDirectory(target.absolutePath());
    download->setDownloadFileName(target.fileName());
    download->accept();
}
