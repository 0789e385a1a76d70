// DeleteIECache over the engine profile's HTTP cache filled with N entries in
// the engine's file layout, against one `rm -rf` of a copy of the same files.
// Prints "N clean_ms rm_ms" per run for 1,000, 10,000, 50,000 and 100,000 entries,
// the two taking turns at going first. Usage: bench-cache-compare [runs]

#include "browser/browserprofile.h"
#include "cache/cacheremoval.h"
#include "cache/profilecacheservice.h"
#include "tools/cachefill.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

namespace {

double timeClean(QWebEngineProfile *profile)
{
    QElapsedTimer timer;
    timer.start();
    DeleteIECache(profile);
    return timer.nsecsElapsed() / 1e6;
}

double timeRemove(const QString &folder)
{
    QElapsedTimer timer;
    timer.start();
    if (QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), folder}) != 0)
        qFatal("rm -rf %s failed", qPrintable(folder));
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    const int runs = argc > 1 ? std::atoi(argv[1]) : 5;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setApplicationName(QStringLiteral("veldmoor"));
    BrowserProfile::registerSchemes();
    QApplication app(argc, argv);
    BrowserProfile profile;
    const QString folder = httpCacheFolder(profile.profile());
    const QString copy = folder + QStringLiteral("-copy");
    // The first clean also waits for the engine's cookie store: not part of the deletion.
    FillCacheFolder(folder, 10);
    DeleteIECache(profile.profile());

    for (const int entries : {1000, 10000, 50000, 100000}) {
        for (int run = 0; run < runs; ++run) {
            QDir(folder).removeRecursively();
            FillCacheFolder(folder, entries);
            if (QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), folder, copy}) != 0)
                qFatal("cannot copy %s", qPrintable(folder));
            double clean, remove;
            if (run % 2) {
                remove = timeRemove(copy);
                clean = timeClean(profile.profile());
            } else {
                clean = timeClean(profile.profile());
                remove = timeRemove(copy);
            }
            const auto left = QDir(folder).entryList({QStringLiteral("*_0")}, QDir::Files).size();
            if (left != 0)
                qFatal("%lld entries left after the clean", qlonglong(left));
            std::printf("%d %.3f %.3f\n", entries, clean, remove);
            std::fflush(stdout);
        }
    }
    return 0;
}
