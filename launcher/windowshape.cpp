#include "launcher/windowshape.h"

#include <QImage>
#include <vector>

QRegion opaqueRegion(const QImage &picture)
{
    // Alpha reads the same from straight and premultiplied pixels, so those
    // are read in place: converting the launcher's picture cost a copy of
    // its 3 MB.
    const bool argb32
        = picture.format() == QImage::Format_ARGB32 || picture.format() == QImage::Format_ARGB32_Premultiplied;
    const QImage argb = argb32 ? picture : picture.convertToFormat(QImage::Format_ARGB32);
    // One rectangle per opaque run, in the top-to-bottom, left-to-right order
    // that setRects takes as it is: adding them one by one to a region costs
    // more with every rectangle already in it.
    std::vector<QRect> runs;
    for (int y = 0; y < argb.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        int x = 0;
        while (x < argb.width()) {
            while (x < argb.width() && qAlpha(row[x]) == 0)
                ++x;
            const int start = x;
            while (x < argb.width() && qAlpha(row[x]) != 0)
                ++x;
            if (x > start)
                runs.emplace_back(start, y, x - start, 1);
        }
    }
    QRegion region;
    region.setRects(runs.data(), int(runs.size()));
    return region;
}
