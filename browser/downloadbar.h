// The bar that offers the player a download a page started without the player's click.
#pragma once

#include "browser/pagebar.h"

// "已阻止下载" and "下载", which offers the download to the player as a click
// would have.
class DownloadBar : public PageBar
{
    Q_OBJECT
public:
    explicit DownloadBar(QWidget *browser);

    // Offers the download of `url`, to be saved under `name`.
    void offer(const QUrl &url, const QString &name);

signals:
    void downloadAsked(const QUrl &url, const QString &name);

private:
    QString m_name;
};
