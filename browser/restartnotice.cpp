// The notice over a page whose process died, until the page is back.
#include "browser/restartnotice.h"

#include "platform/programlog.h"

#include <QDebug>

RestartNotice::RestartNotice(QWidget *browser) : HouseNotice(browser, QStringLiteral("color:#cccccc;font-size:16px;"))
{
}

void RestartNotice::cover(const QString &url, int status)
{
    qWarning().noquote() << QStringLiteral("Veldmoor: the page process of %1 ended (status %2); reloading.")
                                .arg(addressForLog(url))
                                .arg(status);
    popUp(QStringLiteral("页面正在重新加载……"));
}

void RestartNotice::lift(const QString &url)
{
    if (!isVisible())
        return;
    hide();
    qInfo().noquote() << QStringLiteral("Veldmoor: %1 is back after its page process ended.").arg(addressForLog(url));
}

void RestartNotice::place()
{
    setGeometry(parentWidget()->rect());
}
