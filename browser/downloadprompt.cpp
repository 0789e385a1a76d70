// Where the player saves a page's download.
#include "browser/downloadprompt.h"

#include "browser/downloadname.h"
#include "browser/pagedialogs.h"

#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>
#include <QWebEngineDownloadRequest>

namespace {

QString downloadFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (folder.isEmpty())
        folder = QDir::home().filePath(QStringLiteral("Downloads"));
    if (QDir().mkpath(folder))
        return folder;
    qWarning().noquote() << QStringLiteral("Veldmoor: cannot make the Downloads folder %1: downloads are offered in "
                                           "the home folder.")
                                .arg(QDir::toNativeSeparators(folder));
    return QDir::homePath();
}

} // namespace

void promptForDownload(QWebEngineDownloadRequest *download, QWidget *parent)
{
    const QString suggested = QDir(downloadFolder()).filePath(safeDownloadName(download->suggestedFileName()));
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
