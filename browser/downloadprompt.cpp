// Where the player saves a page's download.
#include "browser/downloadprompt.h"

#include "browser/downloadname.h"

#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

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

void askWhereToSave(QWidget *parent, const QString &suggestedName, std::function<void(const QString &path)> chosen)
{
    const QString suggested = QDir(downloadFolder()).filePath(safeDownloadName(suggestedName));
    // Goes with its window, should the player close that first.
    auto *dialog = new QFileDialog(parent, QStringLiteral("保存文件"), suggested);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, std::move(chosen));
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}
