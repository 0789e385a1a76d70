// The program's own page over a window whose page found no server.
#include "browser/failedloadpage.h"

#include "controls/housenotice.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

FailedLoadPage::FailedLoadPage(QWidget *browser)
    : QWidget(browser), m_sentence(new QLabel(this)), m_next(new QLabel(this)),
      m_retry(new QPushButton(QStringLiteral("重试"), this))
{
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("FailedLoadPage{background:%1;}").arg(kHouseBackground)
                  + QStringLiteral("QLabel{color:#cccccc;font-size:16px;}"
                                   "QPushButton{color:#f0e6d2;background:#5a3a1a;border:1px solid #a07840;"
                                   "padding:6px 28px;font-size:15px;}"
                                   "QPushButton:hover{background:#70491f;}"));
    m_sentence->setAlignment(Qt::AlignCenter);
    m_sentence->setWordWrap(true);
    m_next->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(m_sentence);
    layout->addWidget(m_next);
    layout->addSpacing(12);
    layout->addWidget(m_retry, 0, Qt::AlignHCenter);
    layout->addStretch();
    m_tick.setInterval(1000);
    connect(&m_tick, &QTimer::timeout, this, &FailedLoadPage::updateCountdown);
    connect(m_retry, &QPushButton::clicked, this, &FailedLoadPage::retryClicked);
    hide();
}

void FailedLoadPage::showWaiting(const QString &sentence, int delayMs)
{
    m_due.setRemainingTime(delayMs);
    updateCountdown();
    m_tick.start();
    showOver(sentence, QStringLiteral("重试"));
}

void FailedLoadPage::showAsking(const QString &sentence)
{
    m_tick.stop();
    m_next->setText(QStringLiteral("表单可能已送达服务器，不会自动重新提交。"));
    showOver(sentence, QStringLiteral("重新提交"));
}

void FailedLoadPage::showOver(const QString &sentence, const QString &button)
{
    m_sentence->setText(sentence);
    m_retry->setText(button);
    m_retry->setEnabled(true);
    setGeometry(parentWidget()->rect());
    show();
    raise();
}

void FailedLoadPage::showTrying()
{
    m_tick.stop();
    m_next->setText(QStringLiteral("正在重试……"));
    m_retry->setEnabled(false);
}

void FailedLoadPage::updateCountdown()
{
    const auto seconds = qMax(1, int(std::ceil(double(m_due.remainingTime()) / 1000)));
    m_next->setText(QStringLiteral("%1 秒后自动重试").arg(seconds));
}
