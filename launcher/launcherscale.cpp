#include "launcher/launcherscale.h"

#include <algorithm>
#include <cmath>

qreal launcherScale(const QSize &workArea, const QSize &designSize)
{
    const qreal across = qreal(workArea.width()) / designSize.width();
    const qreal down = qreal(workArea.height()) / designSize.height();
    return std::min({1.0, across, down});
}

int scaledCoordinate(int designed, qreal scale)
{
    return int(std::lround(designed * scale));
}

QRect scaledRect(const QRect &designed, qreal scale)
{
    if (scale == 1.0)
        return designed;
    const int left = scaledCoordinate(designed.left(), scale);
    const int top = scaledCoordinate(designed.top(), scale);
    return QRect(left, top, scaledCoordinate(designed.left() + designed.width(), scale) - left,
                 scaledCoordinate(designed.top() + designed.height(), scale) - top);
}
