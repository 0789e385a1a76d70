#include "browser/downloadprompt.h"

#include "browser/pagedialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QWebEngineDownloadRequest>

void promptForDownload(QWebEngineDownloadRequest *download, QWidget *parent)
{
    const QString suggested = QDir(download->downloadDirectory()).filePath(download->downloadFileName());
    // Goes with its window, should the player close that first.
    QPointer<QFileDialog> dialog = new QFileDialog(parent, QStringLiteral("保存文件"), suggested);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    const bool chosen = waitForAnswer(dialog) == QDialog::Accepted && dialog && !dialog->selectedFiles().isEmpty();
    const QString path = chosen ? dialog->selectedFiles().constFirst() : QString();
    delete dialog.data();
    if (!chosen) {
        download->cancel();
        return;
    }
    const QFileInfo target(path);
    download->setDownloadDirectory(target.absolutePath());
    download->setDownloadFileName(target.fileName());
    download->accept();
}
