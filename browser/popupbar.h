// The bar that offers the player a window a page asked for without the player's click.
#pragma once

#include "browser/pagebar.h"

// "已阻止弹出窗口" and "打开", which opens the window for the player.
class PopupBar : public PageBar
{
    Q_OBJECT
public:
    explicit PopupBar(QWidget *browser);
};
