// A short word to the player over the top of the game window, which goes by itself.
#include "game/gamenotice.h"

#include <QEvent>

namespace {

// The gap between the window's top edge and the notice.
constexpr int kTopGap = 24;

} // namespace

GameNotice::GameNotice(QWidget *window) : QLabel(window)
{
    setStyleSheet(
        QStringLiteral("background:#0e0905;color:#f0e6d2;font-size:16px;padding:10px 24px;border-radius:4px;"));
    setAlignment(Qt::AlignCenter);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
    m_lifetime.setSingleShot(true);
    m_lifetime.setInterval(kGameNoticeMs);
    connect(&m_lifetime, &QTimer::timeout, this, &QWidget::hide);
    // The window reaches the screen's size after the notice has shown.
    window->installEventFilter(this);
}

void GameNotice::popUp(const QString &text)
{
    setText(text);
    adjustSize();
    placeAtTop();
    show();
    raise();
    m_lifetime.start();
}

bool GameNotice::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && isVisible())
        placeAtTop();
    return QLabel::eventFilter(watched, event);
}

void GameNotice::placeAtTop()
{
    move((parentWidget()->width() - width()) / 2, kTopGap);
}
