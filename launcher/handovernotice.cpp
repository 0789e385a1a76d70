// The line that tells the player the login page's hand-over or navigation was refused.
#include "launcher/handovernotice.h"

#include <QTimer>

namespace {
constexpr int kHeight = 28;
}

HandOverNotice::HandOverNotice(QWidget *page) : QLabel(page), m_timer(new QTimer(this))
{
    setAlignment(Qt::AlignCenter);
    setStyleSheet(QStringLiteral("background:#0e0905;color:#cccccc;font-size:13px;"));
    // The page under it keeps the pointer.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_timer->setSingleShot(true);
    m_timer->setInterval(ShownMs);
    connect(m_timer, &QTimer::timeout, this, &QWidget::hide);
    hide();
}

void HandOverNotice::showText(const QString &text)
{
    setText(text);
    const QWidget *page = parentWidget();
    setGeometry(0, page->height() - kHeight, page->width(), kHeight);
    show();
    raise();
    m_timer->start();
}
