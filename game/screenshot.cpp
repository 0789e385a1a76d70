#include "game/screenshot.h"

#include "game/gamenotice.h"

#include <QBuffer>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QStandardPaths>
#include <QWebEngineView>

namespace {

// More pictures in one second than anyone takes: past it the folder is in trouble.
constexpr int kMostCopies = 100;

} // namespace

QString screenshotFileName(const QDateTime &at, int copy)
{
    const QString stamp = at.toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
    if (copy <= 1)
        return QStringLiteral("Veldmoor %1.png").arg(stamp);
    return QStringLiteral("Veldmoor %1 (%2).png").arg(stamp).arg(copy);
}

QString screenshotFolder()
{
    QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (pictures.isEmpty())
        pictures = QDir::home().filePath(QStringLiteral("Pictures"));
    return QDir(pictures).filePath(QStringLiteral("Veldmoor"));
}

SavedScreenshot saveScreenshot(const QImage &picture, const QString &folder, const QDateTime &at)
{
    if (picture.isNull())
        return {.path = {}, .problem = QStringLiteral("游戏画面还没有显示出来")};
    if (!QDir().mkpath(folder))
        return {.path = {}, .problem = QStringLiteral("无法创建文件夹 %1").arg(QDir::toNativeSeparators(folder))};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    for (int copy = 1; copy <= kMostCopies; ++copy) {
        QFile file(QDir(folder).filePath(screenshotFileName(at, copy)));
        if (file.exists())
            continue;
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (file.exists())
                continue;
            return {.path = {},
                    .problem = QStringLiteral("无法写入 %1（%2）")
                                   .arg(QDir::toNativeSeparators(file.fileName()), file.errorString())};
        }
        if (file.write(png) != png.size() || !file.flush()) {
            const QString why = file.errorString();
            file.remove();
            return {.path = {},
                    .problem = QStringLiteral("无法写入 %1（%2）").arg(QDir::toNativeSeparators(file.fileName()), why)};
        }
        return {.path = file.fileName(), .problem = {}};
    }
    return {.path = {}, .problem = QStringLiteral("%1 中同一秒的截图太多了").arg(QDir::toNativeSeparators(folder))};
}

GameScreenshot::GameScreenshot(QObject *parent, QWebEngineView *view, GameNotice *notice)
    : QObject(parent), m_view(view), m_notice(notice)
{
    m_saver.setMaxThreadCount(1);
}

void GameScreenshot::take()
{
    // The view's own picture: what the engine drew for the page, WebGL and
    // plug-in content included, without the window's title bar or frame.
    const QImage picture = m_view->grab().toImage();
    const QString folder = screenshotFolder();
    const QDateTime at = QDateTime::currentDateTime();
    m_saver.start([this, picture, folder, at] {
        const SavedScreenshot outcome = saveScreenshot(picture, folder, at);
        QMetaObject::invokeMethod(
            this, [this, outcome] { report(outcome); }, Qt::QueuedConnection);
    });
}

void GameScreenshot::report(const SavedScreenshot &outcome)
{
    if (outcome.problem.isEmpty()) {
        m_notice->popUp(QStringLiteral("截图已保存：%1").arg(QDir::toNativeSeparators(outcome.path)));
    } else {
        qWarning().noquote() << QStringLiteral("Veldmoor: the screenshot was not saved: %1").arg(outcome.problem);
        m_notice->popUp(QStringLiteral("截图未能保存：%1").arg(outcome.problem));
    }
    emit saved(outcome);
}
