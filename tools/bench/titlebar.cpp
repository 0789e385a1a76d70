// The game window's title bar under a storm of paint requests: for 2 s the
// bar is repainted as fast as the event loop turns, and the forced refreshes
// are counted. Prints "refreshes storm_ms shortest_gap_ms" per storm.
// Usage: bench-titlebar [storms]

#include "browser/browserprofile.h"
#include "game/GameForm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <cstdio>

int main(int argc, char **argv)
{
    const int storms = argc > 1 ? std::atoi(argv[1]) : 5;
    QCoreApplication::setApplicationName(QStringLiteral("veldmoor"));
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    BrowserProfile::registerSchemes();
    QApplication app(argc, argv);
    BrowserProfile profile;
    TForm2 window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        qFatal("the game window did not show");

    for (int storm = 0; storm < storms; ++storm) {
        QTest::qWait(300);
        const int before = window.TitleBarRefreshes;
        int seen = before;
        double lastRefresh = -1, shortestGap = 1e9;
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 2000) {
            window.Panel1->repaint();
            window.Panel1->update();
            QCoreApplication::processEvents();
            if (window.TitleBarRefreshes != seen) {
                const double now = timer.nsecsElapsed() / 1e6;
                if (lastRefresh >= 0)
                    shortestGap = std::min(shortestGap, now - lastRefresh);
                lastRefresh = now;
                seen = window.TitleBarRefreshes;
            }
        }
        std::printf("%d %.1f %.1f\n", window.TitleBarRefreshes - before, timer.nsecsElapsed() / 1e6, shortestGap);
        std::fflush(stdout);
    }
    return 0;
}
