#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QtGlobal>

// Fills a folder with N entries in the engine's HTTP cache layout, for the
// cache-clean benchmark (tools/bench/cachecompare.cpp): each entry's _0 file
// holds the engine's header (magic, version, key length, key hash, padding),
// the key, then a 2 KB body.
inline void FillCacheFolder(const QString &folder, int entries)
{
    QDir().mkpath(folder);
    const QByteArray body(2048, 'b');
    for (int n = 0; n < entries; ++n) {
        const QByteArray key = "1/0/http://bench.example/static/" + QByteArray::number(n) + ".png";
        QByteArray bytes = QByteArray::fromHex("305c72a71b6dfbfc05000000");
        const quint32 length = quint32(key.size());
        for (int i = 0; i < 4; ++i)
            bytes += char(length >> (8 * i) & 0xff);
        bytes += QByteArray(8, '\0') + key + body;
        const QString name
            = QStringLiteral("%1_0").arg(quint64(n + 1) * 0x9e3779b97f4a7c15ULL, 16, 16, QLatin1Char('0'));
        QFile file(QDir(folder).filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(file.fileName()));
    }
}
