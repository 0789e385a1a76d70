// The game window's tray icon and menu, and the one way the window hides to the tray and comes back.
#include "game/gametray.h"

#include "game/gamecommands.h"

#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QWebEngineView>
#include <QWidget>

namespace {

// How long the view may be still before the window goes, and how long at most
// the window stays after the key.
constexpr int kDrawnQuietMs = 50;
constexpr int kHideAtTheLatestMs = 300;

} // namespace

GameTray::GameTray(QWidget *window, QWebEngineView *view) : QObject(window), m_window(window), m_view(view)
{
    m_drawnQuiet.setSingleShot(true);
    m_drawnQuiet.setInterval(kDrawnQuietMs);
    m_hideAtTheLatest.setSingleShot(true);
    m_hideAtTheLatest.setInterval(kHideAtTheLatestMs);
    for (QTimer *timer : {&m_drawnQuiet, &m_hideAtTheLatest})
        connect(timer, &QTimer::timeout, this, [this] {
            cancelHiding();
            m_window->hide();
        });

    m_menu = new QMenu(window);
    m_exit = m_menu->addAction(QStringLiteral("退出"));
    m_open = m_menu->addAction(QStringLiteral("打开"), this, &GameTray::RestoreFromTray);

    m_icon = new QSystemTrayIcon(QIcon(QStringLiteral(":/game/tray16.png")), window);
    m_icon->setContextMenu(m_menu);
    connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            RestoreFromTray();
    });
    window->installEventFilter(this);
}

void GameTray::hideOrShow()
{
    // The key again before the window went: it stays.
    if (m_hideAtTheLatest.isActive()) {
        cancelHiding();
        RestoreFromTray();
        return;
    }
    switch (hideShowStepFor(QSystemTrayIcon::isSystemTrayAvailable(), m_window->isVisible(), m_window->isMinimized())) {
    case HideShowStep::HideToTray:
        setSilenced(true);
        m_icon->show();
        hideWhenDrawn();
        break;
    case HideShowStep::RestoreFromTray:
        RestoreFromTray();
        break;
    case HideShowStep::Minimize:
        setSilenced(true);
        m_window->showMinimized();
        break;
    case HideShowStep::RestoreMinimized:
        m_window->showNormal();
        m_window->activateWindow();
        break;
    }
}

void GameTray::RestoreFromTray()
{
    m_view->page()->setVisible(true);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    m_icon->hide();
    setSilenced(false);
}

// The engine's display compositor waits for the window to draw the last
// frame it sent; a window hidden before that leaves it ticking at 60 Hz for
// as long as the game stays hidden. The page is told first, so the view draws
// that frame and the compositor goes idle, and the window goes once the view
// has stopped drawing. The page keeps running: only its drawing stops, as it
// would with the window hidden at once. A hidden page's view shows the page's
// background only: the game's last picture covers it until the window goes.
void GameTray::hideWhenDrawn()
{
    m_lastPicture = new QLabel(m_view);
    m_lastPicture->setPixmap(m_view->grab());
    m_lastPicture->setGeometry(m_view->rect());
    m_lastPicture->show();
    m_lastPicture->raise();
    m_view->page()->setVisible(false);
    m_drawing = m_view->focusProxy();
    if (m_drawing)
        m_drawing->installEventFilter(this);
    m_drawnQuiet.start();
    m_hideAtTheLatest.start();
}

void GameTray::cancelHiding()
{
    m_drawnQuiet.stop();
    m_hideAtTheLatest.stop();
    if (m_drawing)
        m_drawing->removeEventFilter(this);
    delete m_lastPicture;
}

bool GameTray::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_drawing) {
        if (event->type() == QEvent::Paint && m_drawnQuiet.isActive())
            m_drawnQuiet.start();
        return false;
    }
    // A minimised window may come back through the taskbar, without hideOrShow.
    if (event->type() == QEvent::WindowStateChange && !m_window->isMinimized())
        setSilenced(false);
    return false;
}

void GameTray::setSilenced(bool silenced)
{
    if (silenced == m_silenced)
        return;
    m_silenced = silenced;
    emit silencedChanged();
}
