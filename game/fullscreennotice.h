// The notice that tells the player how to leave the game's full screen.
#pragma once

#include "game/windownotice.h"

// How long the notice stays after each entry into full screen.
inline constexpr int kFullScreenNoticeMs = 4000;

// Tells the player how to leave the game's full screen.
class FullScreenNotice : public WindowNotice
{
    Q_OBJECT
public:
    explicit FullScreenNotice(QWidget *window) : WindowNotice(window) {}

    void popUp() { WindowNotice::popUp(QStringLiteral("按 Esc 键退出全屏"), kFullScreenNoticeMs); }
};
