// The game window's tray icon and menu, and the one way the window hides to the tray and comes back.
#include "game/gametray.h"

#include "game/gamecommands.h"

#include <QEvent>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QWidget>

GameTray::GameTray(QWidget *window) : QObject(window), m_window(window)
{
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
    switch (hideShowStepFor(QSystemTrayIcon::isSystemTrayAvailable(), m_window->isVisible(), m_window->isMinimized())) {
    case HideShowStep::HideToTray:
        setSilenced(true);
        m_icon->show();
        m_window->hide();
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
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    m_icon->hide();
    setSilenced(false);
}

bool GameTray::eventFilter(QObject *, QEvent *event)
{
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
