// Times the cache clean over the engine profile's HTTP cache filled with
// 10,000 entries in the engine's own file layout. Runs in a throwaway home.
// Usage: bench-cache [entries] [runs]

#include "browser/browserprofile.h"
#include "cache/cacheremoval.h"
#include "cache/profilecacheservice.h"
#include "tools/cachefill.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QWebEngineProfile>
#include <cstdio>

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
    const QString folder = httpCacheFolder(profile.profile());

    QTextStream out(stdout);
    for (int run = 1; run <= runs; ++run) {
        FillCacheFolder(folder, entries);
        QElapsedTimer timer;
        timer.start();
        DeleteIECache(profile.profile());
        const qint64 ms = timer.elapsed();
        const auto left = QDir(folder).entryList({QStringLiteral("*_0")}, QDir::Files).size();
        out << "run " << run << ": " << entries << " entries cleared in " << ms << " ms, " << left << " left\n";
    }
    return 0;
}
