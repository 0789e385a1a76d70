// The line that tells the player the login page's hand-over or navigation was refused.
#include "launcher/handovernotice.h"

namespace {
constexpr int kHeight = 28;
}

HandOverNotice::HandOverNotice(QWidget *page)
    : HouseNotice(page, QStringLiteral("color:#cccccc;font-size:13px;"), ShownMs)
{
}

void HandOverNotice::place()
{
    const QWidget *page = parentWidget();
    setGeometry(0, page->height() - kHeight, page->width(), kHeight);
}
