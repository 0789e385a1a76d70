#pragma once

#include "game/windowsizes.h"

#include <QByteArray>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <cstdint>

class QAction;
class QLabel;
class QMenu;
class QSystemTrayIcon;
class QWebEngineFullScreenRequest;
class TGraphicControl1;
class MessageHook;
class BrowserProfile;
class WebBrowser;

// The game window: a frameless top-level window with its own title bar that
// runs the game page once the launcher has handed the game over.
class TForm2 : public QWidget
{
    Q_OBJECT
public:
    explicit TForm2(BrowserProfile &profile, QWidget *parent = nullptr);
    ~TForm2() override;

    void StartGameWithRequest(std::int32_t channel, const QString &address, int flags, const QByteArray &postData,
                              const QString &headers);
    void StartGameAtUrl(std::int32_t channel, const QString &address);

    void SetWindowSize(int mode);
    void FitBrowserToPanel();
    void RefreshGame();
    void HideToTray();
    void RestoreFromTray();
    void ExitGame();
    void DeleteIECache();

    // The application's message hook once the game has started.
    bool AEMessage(QObject *target, QEvent *event);

    QWidget *Panel1;  // title bar
    QWidget *Panel2;  // page area
    WebBrowser *WebBrowser1;
    TGraphicControl1 *GraphicControl11; // close
    TGraphicControl1 *GraphicControl12; // maximise
    QWidget *Panel3;  // button strip
    QMenu *PopupMenu1; // game menu
    QAction *N1;      // refresh
    QAction *N2;      // hide/show
    QAction *N3;      // clear cache
    QAction *N4;      // reset window (never shown)
    QAction *N5;      // exit (never shown)
    TGraphicControl1 *GraphicControl13; // minimise
    QSystemTrayIcon *TrayIcon1;
    QMenu *PopupMenu2; // tray menu
    QAction *N6;      // exit
    QAction *N7;      // open
    TGraphicControl1 *GraphicControl14; // menu
    TGraphicControl1 *GraphicControl15; // restore
    QLabel *Image1;   // logo
    QWidget *Panel4;  // logo panel
    QLabel *Label1;   // page title
    QLabel *Image3;   // title-bar picture
    QLabel *Label2;   // exit question's title
    QLabel *Label3;   // exit question

    bool Maximized = false;
    bool Started = false;
    std::int32_t Channel = 0;
    int WorkAreaWidth = 0;
    int WorkAreaHeight = 0;
    float SizeRatio = 0.0f;
    std::uint32_t LastTitleBarRefresh = 0;
    // How often the title bar has been force-refreshed.
    int TitleBarRefreshes = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildTitleBar();
    void buildMenus();
    void FormCreate();
    void FormResize();
    void TitleBarWndProc(QEvent *event);
    void startDrag();
    void ApplyStartOptions(const QString &address);
    void ApplyTraditionalCaptions();
    void WebBrowser1DocumentComplete();
    void WebBrowser1DownloadComplete();
    void GraphicControl11Click();
    void GraphicControl12Click();
    void GraphicControl13Click();
    void GraphicControl14Click();
    void GraphicControl15Click();
    void ToggleHidden();
    bool ConfirmExit();
    void HandleFullScreenRequest(QWebEngineFullScreenRequest request);

    MessageHook *m_messageHook;
    bool m_exiting = false;
    bool m_cacheCleaned = false; // the next refresh fetches the game's files afresh
    QPoint m_dragStart; // pointer position within the window at the press
    bool m_dragArmed = false;
    QRect m_geometryBeforeFullScreen;
};
