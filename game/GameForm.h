#pragma once

#include "channels/partnerrules.h"
#include "game/gamewindowsize.h"
#include "game/startrules.h"
#include "game/zoomsteps.h"

#include <QByteArray>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QSystemTrayIcon;
class GameChrome;
class GameScreenshot;
class GameTray;
class PageChoices;
class TGraphicControl1;
class MessageHook;
class BrowserProfile;
class RequestWatch;
class WebBrowser;

// The game window: a frameless top-level window with its own title bar that
// runs the game page once the launcher has handed the game over. Its chrome
// (game/gamechrome) and its tray (game/gametray) keep their own state, its size
// is a GameWindowSize that the chrome reads; the window's members named here
// are their widgets.
class TForm2 : public QWidget
{
    Q_OBJECT
public:
    explicit TForm2(BrowserProfile &profile, QWidget *parent = nullptr);
    ~TForm2() override;

    // The game's start, from the login page's hand-over, with the channel's
    // partner rules as looked up where its number came in: re-sending the
    // intercepted request at the game address (the game counts as started
    // before it goes out), or at the address alone (once it has). The
    // returned watch, taken before the game's request can leave, hears of it
    // going to the network; drop it once heard, as it costs while held.
    std::unique_ptr<RequestWatch> StartGameWithRequest(std::int32_t channel, PartnerRules rules, const QString &address,
                                                       int flags, const QByteArray &postData, const QString &headers);
    std::unique_ptr<RequestWatch> StartGameAtUrl(std::int32_t channel, PartnerRules rules, const QString &address);
    // Starts the game page's engine process ahead of the start.
    void prepareGamePage();

    void SetWindowSize(int mode);
    void FitBrowserToPanel();
    void RefreshGame();
    // The menu's hide/show item and F9: hides the shown game and silences it,
    // brings the hidden one back with its sound as it was.
    void HideToTray();
    void RestoreFromTray();
    void ExitGame();
    void DeleteIECache();

    // The application's message hook once the game has started.
    bool AEMessage(QObject *target, QEvent *event);

    QWidget *Panel1; // title bar
    QWidget *Panel2; // page area
    WebBrowser *WebBrowser1;
    TGraphicControl1 *GraphicControl11; // close
    TGraphicControl1 *GraphicControl12; // maximise
    QWidget *Panel3;                    // button strip
    QMenu *PopupMenu1;                  // game menu
    QAction *N1;                        // refresh
    QAction *N2;                        // hide/show
    QAction *N3;                        // clear cache
    QAction *N4;                        // reset window (never shown)
    QAction *N5;                        // exit (never shown)
    QAction *N8;                        // mute, kept between runs; in the tray menu too
    QAction *N9;                        // the zoom level, shown only
    QAction *N10;                       // zoom in
    QAction *N11;                       // zoom out
    QAction *N12;                       // actual size
    QAction *N13;                       // screenshot
    TGraphicControl1 *GraphicControl13; // minimise
    QSystemTrayIcon *TrayIcon1;
    QMenu *PopupMenu2;                  // tray menu
    QAction *N6;                        // exit
    QAction *N7;                        // open
    TGraphicControl1 *GraphicControl14; // menu
    TGraphicControl1 *GraphicControl15; // restore
    QLabel *Image1;                     // logo
    QWidget *Panel4;                    // logo panel
    QLabel *Label1;                     // page title
    QLabel *Image3;                     // title-bar picture
    QLabel *Label2;                     // exit question's title
    QLabel *Label3;                     // exit question

    bool Started = false;
    std::int32_t Channel = 0;

    // Whether the window fills the work area.
    bool Maximized() const { return m_size.Maximized(); }
    // The title bar, its drag and its refresh throttle.
    const GameChrome &chrome() const { return *m_chrome; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildTitleBar();
    void buildMenus();
    void FormCreate();
    // The steps both starts share, before and after their navigation.
    [[nodiscard]] std::unique_ptr<RequestWatch> takeOver(std::int32_t channel, PartnerRules rules,
                                                         const QString &address);
    void applyStartRules(StartKind kind, const QString &address);
    void FormResize();
    // A geometry in the work area kept on its pixels on a scaled screen.
    QRect onScreen(const QRect &geometry) const;
    void applyTraditionalCaptions();
    void WebBrowser1DocumentComplete();
    void WebBrowser1DownloadComplete();
    // The menu shows the zoom level as `percent`.
    void showZoom(int percent);
    void showMuted(bool muted);
    bool zoomByWheel(QObject *target, QEvent *event);
    void GraphicControl11Click();
    void GraphicControl12Click();
    void GraphicControl13Click();
    void GraphicControl14Click();
    void GraphicControl15Click();
    bool confirmExit();

    GameWindowSize m_size;
    MessageHook *m_messageHook;
    GameChrome *m_chrome;
    GameTray *m_tray;
    PageChoices *m_choices;
    GameScreenshot *m_screenshot;
    WheelZoom m_wheelZoom;
    QString m_zoomCaption = QStringLiteral("缩放"); // before the level in N9
    PartnerRules m_rules;                           // the started channel's
    bool m_exiting = false;
    bool m_cacheCleaned = false; // the next refresh fetches the game's files afresh
};
