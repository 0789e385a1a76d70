// A short word to the player over the top of the game window, which goes by itself.
#include "game/gamenotice.h"

namespace {

// The gap between the window's top edge and the notice.
constexpr int kTopGap = 24;

} // namespace

// The window reaches the screen's size after the notice has shown: the notice follows it.
GameNotice::GameNotice(QWidget *window)
    : HouseNotice(window, QStringLiteral("color:#f0e6d2;font-size:16px;padding:10px 24px;border-radius:4px;"),
                  kGameNoticeMs)
{
}

void GameNotice::place()
{
    adjustSize();
    move((parentWidget()->width() - width()) / 2, kTopGap);
}
