#pragma once

#include "channels/channeltable.h"
#include "channels/partnerrules.h"
#include "launcher/gamehandover.h"

#include <QWidget>
#include <cstdint>

class HandOverNotice;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QUrl;
class TForm2;
class TGraphicControl1;
struct HandOverRequest;
struct NavigationRequest;
class BrowserProfile;
class WebBrowser;

// Process-wide state, set by the launcher's constructor.
extern std::int32_t ChannelId;    // the build's partner channel; 0 is the test mode
extern bool LoadingNoticePending; // the first blank page still needs its loading notice
// GameStarted is the hand-over's (handOver()).

// The launcher: a frameless window shaped by its background picture, showing
// the channel's login page, a close button and four quick-link buttons. It is
// the program's main window until the program ends.
class TForm1 : public QWidget
{
    Q_OBJECT
public:
    // The channel is the build's (main reads it); tests pass others.
    TForm1(BrowserProfile &profile, std::int32_t channel, QWidget *parent = nullptr);

    // The game window that the login page hands over to; set before the
    // launcher is shown.
    void setGameWindow(TForm2 *gameWindow);
    // The login page's hand-over to the game window, which knows whether it has run.
    const GameHandOver &handOver() const { return *m_handOver; }

    WebBrowser *WebBrowser1;
    QFrame *Panel1; // frame of the browser control
    QFrame *Panel_CloseBtn;
    TGraphicControl1 *GraphicControl11; // close button
    TGraphicControl1 *GraphicControl12; // official site
    QFrame *Btn_YXGW_Panel;
    QFrame *Btn_KSCZ_Panel;
    TGraphicControl1 *GraphicControl13; // recharge
    QFrame *Panel2;
    TGraphicControl1 *GraphicControl14; // customer service
    QFrame *Panel3;
    TGraphicControl1 *GraphicControl15; // forum
    QLineEdit *Edit1;                   // test mode: the address to open
    QPushButton *Button1;               // test mode: go
    QLabel *Label1;                     // version, hidden under the background
    QLabel *Image1;                     // background picture

    void FormCreate();
    // After the hand-over: the background picture and the window's own
    // drawing surface are let go, a few megabytes for the rest of the run.
    void letGoOfWindow();
    // The application-wide message filter until the hand-over; true drops the event.
    bool AEMessage(QObject *target, QEvent *event);
    void GraphicControl11Click();
    void Button1Click();
    // Runs a script in the current page; nothing without a page.
    void RunPageScript(const QString &script);
    // The login page's hand-over to the game window.
    void WebBrowser1BeforeNavigate2(NavigationRequest &request);
    void WebBrowser1NavigateComplete2(bool topLevel, const QString &url);
    // The quick links: official site, recharge, customer service, forum.
    void OpenQuickLink(LinkColumn column);
    void GraphicControl1Click();
    void GraphicControl13Click();
    void GraphicControl14Click();
    void GraphicControl15Click();
    // Page dressing.
    void WebBrowser1DocumentComplete();
    void WebBrowser1DownloadComplete();
    void WebBrowser1TitleChange(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    bool insideBrowser(QObject *target) const;
    // Whether a hand-over goes ahead; a refused one is said to the player and
    // leaves a line in the log.
    bool handOverAllowed(const HandOverRequest &handOver, const NavigationRequest &navigation) const;

    // How much smaller than designed the launcher is drawn on this screen (launcherScale).
    qreal m_scale = 1.0;
    const PartnerRules m_rules; // the build's channel's
    GameHandOver *m_handOver;
    HandOverNotice *m_refusal;
};
