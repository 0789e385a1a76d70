// The bar that offers the player a window a page asked for without the player's click.
#include "browser/popupbar.h"

PopupBar::PopupBar(QWidget *browser) : PageBar(browser, QStringLiteral("已阻止弹出窗口"), QStringLiteral("打开")) {}
