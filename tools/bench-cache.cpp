// Times the cache clean over the engine profile's HTTP cache filled with
// 10,000 entries in the engine's own file layout. Runs in a throwaway home.
// Usage: bench-cache [entries] [runs]

#include "browser/browserprofile.h"
#include "cache/cacheremoval.h"
#include "cache/profilecacheservice.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QWebEngineProfile>
#include <cstdio>

namespace {

void fillCache(const QString &folder, int entries)
{
    QDir().mkpath(folder);
    const QByteArray body(2048, 'x');
    for (int n = 0; n < entries; ++n) {
        const QByteArray key = "1/0/http://bench.example/assets/" + QByteArray::number(n) + ".js";
        QByteArray bytes = QByteArray::fromHex("305c72a71b6dfbfc05000000");
        for (int i = 0; i < 4; ++i)
            bytes += char(key.size() >> (8 * i) & 0xff);
        bytes += QByteArray(8, '\0') + key + body;
        QFile file(QDir(folder).filePath(QStringLiteral("%1_0").arg(quint64(n) * 0x9e3779b97f4a7c15ULL, 16, 16, QLatin1Char('0'))));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(file.fileName()));
    }
}

} // namespace

int main(int argc, char **argv)
{
    const int entries = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setApplicationName(QStringLiteral("veldmoor"));
    BrowserProfile::registerSchemes();
    QApplication app(argc, argv);
    BrowserProfile profile;
    const QString folder = HttpCacheFolder(profile.profile());

    QTextStream out(stdout);
    for (int run = 1; run <= runs; ++run) {
        fillCache(folder, entries);
        QElapsedTimer timer;
        timer.start();
        DeleteIECache();
        const qint64 ms = timer.elapsed();
        const auto left = QDir(folder).entryList({QStringLiteral("*_0")}, QDir::Files).size();
        out << "run " << run << ": " << entries << " entries cleared in " << ms << " ms, " << left << " left\n";
    }
    return 0;
}
