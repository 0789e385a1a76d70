// The notice that tells the player how to leave the game's full screen.
#include "game/fullscreennotice.h"

#include <QEvent>

namespace {

// The gap between the window's top edge and the notice.
constexpr int kTopGap = 24;

} // namespace

FullScreenNotice::FullScreenNotice(QWidget *window) : QLabel(QStringLiteral("按 Esc 键退出全屏"), window)
{
    setStyleSheet(
        QStringLiteral("background:#0e0905;color:#f0e6d2;font-size:16px;padding:10px 24px;border-radius:4px;"));
    setAlignment(Qt::AlignCenter);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
    m_lifetime.setSingleShot(true);
    m_lifetime.setInterval(kFullScreenNoticeMs);
    connect(&m_lifetime, &QTimer::timeout, this, &QWidget::hide);
    // The window reaches the screen's size after the notice has shown.
    window->installEventFilter(this);
}

void FullScreenNotice::popUp()
{
    adjustSize();
    placeAtTop();
    show();
    raise();
    m_lifetime.start();
}

bool FullScreenNotice::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && isVisible())
        placeAtTop();
    return QLabel::eventFilter(watched, event);
}

void FullScreenNotice::placeAtTop()
{
    move((parentWidget()->width() - width()) / 2, kTopGap);
}
