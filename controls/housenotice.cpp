// The program's own notices over its windows and pages: their look, their place over what they cover, and how long they
// stay.
#include "controls/housenotice.h"

#include <QEvent>

HouseNotice::HouseNotice(QWidget *under, const QString &rules, int lifetimeMs) : QLabel(under)
{
    setStyleSheet(QStringLiteral("background:%1;").arg(kHouseBackground) + rules);
    setAlignment(Qt::AlignCenter);
    if (lifetimeMs > 0) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        m_lifetime.setSingleShot(true);
        m_lifetime.setInterval(lifetimeMs);
        connect(&m_lifetime, &QTimer::timeout, this, &QWidget::hide);
    }
    hide();
    under->installEventFilter(this);
}

void HouseNotice::popUp(const QString &text)
{
    setText(text);
    place();
    show();
    raise();
    if (m_lifetime.interval() > 0)
        m_lifetime.start();
}

bool HouseNotice::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible())
        place();
    return QLabel::eventFilter(watched, event);
}
