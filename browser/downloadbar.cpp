// The bar that offers the player a download a page started without the player's click.
#include "browser/downloadbar.h"

DownloadBar::DownloadBar(QWidget *browser) : PageBar(browser, QStringLiteral("已阻止下载"), QStringLiteral("下载"))
{
    connect(this, &PageBar::asked, this, [this](const QUrl &url) { emit downloadAsked(url, m_name); });
}

void DownloadBar::offer(const QUrl &url, const QString &name)
{
    m_name = name;
    PageBar::offer(url);
}
