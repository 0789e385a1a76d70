// The game window's tray icon with its menu, and hiding the window to the tray and back.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

class QAction;
class QLabel;
class QMenu;
class QSystemTrayIcon;
class QWebEngineView;
class QWidget;

// The icon shows only while the window is hidden to it. Where the desktop has
// no tray, a hidden window could not be reached again: the window is
// minimised instead and comes back from the taskbar.
class GameTray : public QObject
{
    Q_OBJECT
public:
    // `view` shows the game's page in the window.
    GameTray(QWidget *window, QWebEngineView *view);

    QSystemTrayIcon *icon() const { return m_icon; } // TrayIcon1
    QMenu *menu() const { return m_menu; }           // PopupMenu2
    QAction *exitItem() const { return m_exit; }     // N6
    QAction *openItem() const { return m_open; }     // N7

    // Hides the shown window, brings the hidden or minimised one back: one
    // decision (hideShowStepFor) for the menu item and the key.
    void hideOrShow();
    void RestoreFromTray();

    // Whether the window is out of sight by hideOrShow: a boss key silences
    // the game too, until the window is back, from the tray or the taskbar.
    bool silenced() const { return m_silenced; }

signals:
    void silencedChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setSilenced(bool silenced);
    void hideWhenDrawn();
    void cancelHiding();

    QWidget *m_window;
    QWebEngineView *m_view;
    // Between the key and the window's hiding: the page is hidden first, and
    // the window goes once the view has stopped drawing.
    QTimer m_drawnQuiet;
    QTimer m_hideAtTheLatest;
    QPointer<QWidget> m_drawing;
    QPointer<QLabel> m_lastPicture;
    bool m_silenced = false;
    QMenu *m_menu;
    QAction *m_exit;
    QAction *m_open;
    QSystemTrayIcon *m_icon;
};
