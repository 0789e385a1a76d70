// A short word to the player over the top of the game window, which goes by itself.
#pragma once

#include "controls/housenotice.h"

// How long a notice stays.
inline constexpr int kGameNoticeMs = 4000;

// Lies over the top centre of its window for a while: how to leave full
// screen as the window enters it, what a command of the game menu did. It
// takes neither the keyboard nor the pointer: the game keeps both.
class GameNotice : public HouseNotice
{
    Q_OBJECT
public:
    explicit GameNotice(QWidget *window);

private:
    void place() override;
};
