// The bar that offers the player a window a page asked for without the player's click.
#include "browser/popupbar.h"

#include "browser/addresspolicy.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

PopupBar::PopupBar(QWidget *browser)
    : QFrame(browser), m_text(new QLabel(this)), m_open(new QPushButton(QStringLiteral("打开"), this)),
      m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("popupBar"));
    setStyleSheet(QStringLiteral("#popupBar{background:#0e0905;border-top:1px solid #3a2e22;}"
                                 "QLabel{color:#cccccc;font-size:13px;}"
                                 "QPushButton{color:#f0e6d2;background:#3a2e22;border:1px solid #6b5a44;"
                                 "padding:2px 14px;font-size:13px;}"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 2, 8, 2);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_open);
    m_timer->setSingleShot(true);
    m_timer->setInterval(ShownMs);
    connect(m_timer, &QTimer::timeout, this, &QWidget::hide);
    connect(m_open, &QPushButton::clicked, this, [this] {
        hide();
        emit openAsked(m_url);
    });
    hide();
}

void PopupBar::offer(const QUrl &url)
{
    const bool web = isWebAddress(url);
    m_url = web ? url : QUrl();
    m_text->setText(web ? QStringLiteral("已阻止弹出窗口：%1").arg(url.host()) : QStringLiteral("已阻止弹出窗口"));
    m_open->setVisible(web);
    fitToBrowser();
    show();
    raise();
    m_timer->start();
}

void PopupBar::fitToBrowser()
{
    const QWidget *browser = parentWidget();
    setGeometry(0, browser->height() - Height, browser->width(), Height);
}
