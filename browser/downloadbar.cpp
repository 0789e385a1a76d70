// The bar that offers the player a download a page started without the player's click.
#include "browser/downloadbar.h"

DownloadBar::DownloadBar(QWidget *browser) : PageBar(browser, QStringLiteral("已阻止下载"), QStringLiteral("下载")) {}
