// The game window's title bar under a storm of paint requests: for 2 s the
// bar is repainted as fast as the event loop turns, and the forced refreshes
// are counted. Prints "refreshes storm_ms shortest_gap_ms" per storm.
// Usage: bench-titlebar [storms]

#include "browser/browserprofile.h"
#include "game/GameForm.h"
#include "game/gamechrome.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <algorithm>
#include <cstdio>

namespace {

// Times the window's refreshes: installed after the window's own filter, it
// sees each title-bar event first, so a changed count on one event belongs
// to the paint before it.
class RefreshClock : public QObject
{
public:
    explicit RefreshClock(TForm2 &window) : m_window(window), m_seen(window.chrome().titleBarRefreshes())
    {
        m_timer.start();
        window.Panel1->installEventFilter(this);
    }

    void reset()
    {
        m_seen = m_window.chrome().titleBarRefreshes();
        m_lastRefresh = -1;
        m_shortestGap = 1e9;
    }
    double shortestGap() const { return m_shortestGap; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (m_window.chrome().titleBarRefreshes() != m_seen) {
            m_seen = m_window.chrome().titleBarRefreshes();
            if (m_lastRefresh >= 0)
                m_shortestGap = std::min(m_shortestGap, m_lastPaint - m_lastRefresh);
            m_lastRefresh = m_lastPaint;
        }
        if (event->type() == QEvent::Paint)
            m_lastPaint = m_timer.nsecsElapsed() / 1e6;
        return false;
    }

private:
    TForm2 &m_window;
    QElapsedTimer m_timer;
    int m_seen;
    double m_lastPaint = 0, m_lastRefresh = -1, m_shortestGap = 1e9;
};

} // namespace

int main(int argc, char **argv)
{
    const int storms = argc > 1 ? std::atoi(argv[1]) : 5;
    QCoreApplication::setApplicationName(QStringLiteral("veldmoor"));
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    BrowserProfile::registerSchemes();
    QApplication app(argc, argv);
    BrowserProfile profile;
    TForm2 window(profile);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        qFatal("the game window did not show");
    RefreshClock clock(window);

    for (int storm = 0; storm < storms; ++storm) {
        QTest::qWait(300);
        clock.reset();
        const int before = window.chrome().titleBarRefreshes();
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 2000) {
            window.Panel1->repaint();
            window.Panel1->update();
            QCoreApplication::processEvents();
        }
        std::printf("%d %.1f %.1f\n", window.chrome().titleBarRefreshes() - before, timer.nsecsElapsed() / 1e6,
                    clock.shortestGap());
        std::fflush(stdout);
    }
    return 0;
}
