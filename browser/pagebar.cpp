// The bar under a page that tells the player what the page was refused.
#include "browser/pagebar.h"

#include "browser/addresspolicy.h"
#include "controls/housenotice.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

PageBar::PageBar(QWidget *browser, const QString &refused, const QString &button)
    : QFrame(browser), m_refused(refused), m_text(new QLabel(this)), m_button(new QPushButton(button, this)),
      m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("pageBar"));
    setStyleSheet(QStringLiteral("#pageBar{background:%1;border-top:1px solid #3a2e22;}").arg(kHouseBackground)
                  + QStringLiteral("QLabel{color:#cccccc;font-size:13px;}"
                                   "QPushButton{color:#f0e6d2;background:#3a2e22;border:1px solid #6b5a44;"
                                   "padding:2px 14px;font-size:13px;}"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 2, 8, 2);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_button);
    m_timer->setSingleShot(true);
    m_timer->setInterval(ShownMs);
    connect(m_timer, &QTimer::timeout, this, &QWidget::hide);
    connect(m_button, &QPushButton::clicked, this, [this] {
        hide();
        emit asked(m_url);
    });
    hide();
}

void PageBar::offer(const QUrl &url)
{
    const bool web = isWebAddress(url);
    m_url = web ? url : QUrl();
    m_text->setText(web ? QStringLiteral("%1：%2").arg(m_refused, url.host()) : m_refused);
    m_button->setVisible(web);
    fitToBrowser();
    show();
    raise();
    m_timer->start();
}

void PageBar::fitToBrowser()
{
    const QWidget *browser = parentWidget();
    setGeometry(0, browser->height() - Height, browser->width(), Height);
}
