// Short notices over the top of the game window.
#include "game/windownotice.h"

#include <QEvent>

namespace {

// The gap between the window's top edge and the notice.
constexpr int kTopGap = 24;

} // namespace

WindowNotice::WindowNotice(QWidget *window) : QLabel(window)
{
    setStyleSheet(
        QStringLiteral("background:#0e0905;color:#f0e6d2;font-size:16px;padding:10px 24px;border-radius:4px;"));
    setAlignment(Qt::AlignCenter);
    // Texts such as a file's name are shown as written.
    setTextFormat(Qt::PlainText);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
    m_lifetime.setSingleShot(true);
    connect(&m_lifetime, &QTimer::timeout, this, &QWidget::hide);
    // The window may change its size while the notice shows (reaching the screen's in full screen).
    window->installEventFilter(this);
}

void WindowNotice::popUp(const QString &text, int forMs)
{
    setText(text);
    adjustSize();
    placeAtTop();
    show();
    raise();
    m_lifetime.start(forMs);
}

bool WindowNotice::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && isVisible())
        placeAtTop();
    return QLabel::eventFilter(watched, event);
}

void WindowNotice::placeAtTop()
{
    move((parentWidget()->width() - width()) / 2, kTopGap);
}
