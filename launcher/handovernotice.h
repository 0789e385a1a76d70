// The line that tells the player the login page's hand-over or navigation was refused.
#pragma once

#include "controls/housenotice.h"

// A line in the launcher's own look across the foot of the login page: the
// game could not be started from this page, or another site's document was
// kept from replacing it. It goes after a while.
class HandOverNotice : public HouseNotice
{
    Q_OBJECT
public:
    // Shown over the bottom of `page`.
    explicit HandOverNotice(QWidget *page);

    // The hand-over was refused.
    void showRefusal() { popUp(HandOverRefused); }
    // A navigation of the login page was refused.
    void showNavigationRefused() { popUp(NavigationRefused); }

    static inline const QString HandOverRefused = QStringLiteral("无法从此页面进入游戏。");
    static inline const QString NavigationRefused = QStringLiteral("已阻止其他网站更换登录页面。");

    // How long the line stays.
    static constexpr int ShownMs = 8000;

private:
    void place() override;
};
