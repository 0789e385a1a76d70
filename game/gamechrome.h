// The game window's frameless chrome: title bar, drag, border resize, full screen, title-bar refresh throttle.
#pragma once

#include "game/fullscreengate.h"

#include <QColor>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>
#include <cstdint>

class GameNotice;
class GameWindowSize;
class QLabel;
class QWebEngineFullScreenRequest;
class QWebEnginePage;
class QWidget;
class TGraphicControl1;

// Maroon: the title bar, behind its picture.
inline const QColor kTitleBarColour(0x80, 0x00, 0x00);

// The title bar's pieces, from its left and right ends.
inline constexpr int kLogoPanelWidth = 350;
inline constexpr int kTitleLeft = 152;         // the page title's label, in the logo panel
inline constexpr int kTitleMinimumWidth = 198; // as far as the logo panel reaches
// Between a long title and the buttons: the bar there still drags the window.
inline constexpr int kTitleGap = 120;
inline constexpr int kButtonStripWidth = 124;
inline constexpr int kBarRightMargin = 5; // right of the buttons

// How wide the page title's label may be on a bar `barWidth` wide: all the
// room up to the buttons, and at least the logo panel's.
int titleRoom(int barWidth);

// The title bar's widgets; the game window keeps them under its own names.
struct TitleBarParts {
    QLabel *picture = nullptr;            // Image3
    QWidget *buttonStrip = nullptr;       // Panel3
    TGraphicControl1 *menu = nullptr;     // GraphicControl14
    TGraphicControl1 *minimise = nullptr; // GraphicControl13
    TGraphicControl1 *maximise = nullptr; // GraphicControl12
    TGraphicControl1 *restore = nullptr;  // GraphicControl15
    TGraphicControl1 *close = nullptr;    // GraphicControl11
    QWidget *logoPanel = nullptr;         // Panel4
    QLabel *logo = nullptr;               // Image1
    QLabel *title = nullptr;              // Label1
};

// Fills the title bar: its picture, the button strip at the right and the
// logo panel with the page's title over the picture's left end.
TitleBarParts buildTitleBar(QWidget *bar);

// Drives the chrome of a frameless window: the left button on the title bar
// drags the window unless it is maximised, a double-click there toggles its
// size, the 2-pixel frame resizes it, and the bar is force-refreshed at most
// once per kTitleBarRefreshIntervalMs. The window's size state is the
// window's: the chrome reads `size` and asks for a toggle by the signal.
class GameChrome : public QObject
{
    Q_OBJECT
public:
    GameChrome(QWidget *window, QWidget *titleBar, const TitleBarParts &parts, const GameWindowSize &size);

    // The page's full-screen requests fill the screen without the title bar,
    // on the player's click only, and each entry shows how to leave.
    void followFullScreen(QWebEnginePage *page);
    // An event of the application that reached the page.
    void notePageInput(QEvent::Type type) { m_fullScreenGate.note(type); }

    // The page's title in the bar, ended with "…" where the room up to the buttons is too small for it.
    void showTitle(const QString &title);
    // How often the bar has been force-refreshed.
    int titleBarRefreshes() const { return m_refreshes; }
    // The window's one notice, which the window's commands use as well.
    GameNotice *notice() const { return m_notice; }

signals:
    void sizeToggleRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void TitleBarWndProc(QEvent *event);
    bool titleBarMouse(QEvent *event);
    void frameMouse(QEvent *event);
    void armDrag(const QPoint &pointer);
    void handleFullScreenRequest(QWebEngineFullScreenRequest request);
    void fitTitle();

    QWidget *m_window;
    QWidget *m_titleBar;
    QWidget *m_picture;
    QWidget *m_logoPanel;
    QLabel *m_title;
    QString m_fullTitle;
    const GameWindowSize &m_size;
    std::uint32_t m_lastRefresh = 0; // LastTitleBarRefresh: the last force-refresh's tick
    int m_refreshes = 0;
    QPoint m_dragStart; // pointer position within the window at the press
    bool m_dragArmed = false;
    QRect m_geometryBeforeFullScreen;
    FullScreenGate m_fullScreenGate;
    GameNotice *m_notice;
};
