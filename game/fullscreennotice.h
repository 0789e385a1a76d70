// The notice that tells the player how to leave the game's full screen.
#pragma once

#include <QLabel>
#include <QTimer>

// How long the notice stays after each entry into full screen.
inline constexpr int kFullScreenNoticeMs = 4000;

// Lies over the top centre of its window for a while after each entry into
// full screen. It takes neither the keyboard nor the pointer: the game keeps both.
class FullScreenNotice : public QLabel
{
    Q_OBJECT
public:
    explicit FullScreenNotice(QWidget *window);

    void popUp();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeAtTop();

    QTimer m_lifetime;
};
