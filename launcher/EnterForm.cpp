#include "launcher/EnterForm.h"

#include "browser/pagescripts.h"
#include "browser/webbrowser.h"
#include "channels/channeltable.h"
#include "controls/MyImage.h"
#include "controls/artwork.h"
#include "game/GameForm.h"
#include "game/messagehook.h"
#include "launcher/handover.h"
#include "launcher/desktopshortcut.h"
#include "launcher/hittest.h"
#include "launcher/quicklinks.h"
#include "launcher/windowshape.h"
#include "platform/codepage.h"
#include "platform/shellopen.h"
#include "platform/windowsystem.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

std::int32_t ChannelId = 0;
bool LoadingNoticePending = true;
bool GameStarted = false;

namespace {

const QString kBackgroundScript = QStringLiteral("document.body.style.backgroundColor='#0e0905';");

// Written into the first blank page while the login page loads.
const QString kLoadingNotice[] = {
    QStringLiteral("document.write('<p align=\"center\"><font color=\"#cccccc\">loading……</font></p>')"),
    kBackgroundScript,
    QStringLiteral("document.body.scroll='no';"),
};

// How long the launcher stays up for a game page that has not loaded yet.
constexpr int kGameWindowWaitMs = 100;
const QString kDefaultTestAddress = QStringLiteral("http://127.0.0.1:8080/veldmoor/login.html");

QFrame *makePanel(QWidget *parent, int left, int top, int width, int height, const QColor &colour)
{
    auto *panel = new QFrame(parent);
    panel->setFrameShape(QFrame::NoFrame);
    panel->setGeometry(left, top, width, height);
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, colour);
    panel->setPalette(palette);
    return panel;
}

// A skin button filling its panel, its pictures named <name>-normal/-over/-down.
TGraphicControl1 *makeSkinButton(QFrame *panel, const QString &name)
{
    auto *button = new TGraphicControl1(panel);
    button->setGeometry(panel->rect());
    const QString base = QStringLiteral(":/launcher/") + name;
    button->SetSkinNormal(LoadArtwork(base + QStringLiteral("-normal.png")));
    button->SetSkinOver(LoadArtwork(base + QStringLiteral("-over.png")));
    button->SetSkinDown(LoadArtwork(base + QStringLiteral("-down.png")));
    return button;
}

Qt::Edges edgesOf(LauncherHit hit)
{
    switch (hit) {
    case LauncherHit::Right:
        return Qt::RightEdge;
    case LauncherHit::Bottom:
        return Qt::BottomEdge;
    case LauncherHit::BottomRight:
        return Qt::RightEdge | Qt::BottomEdge;
    default:
        return {};
    }
}

} // namespace

TForm1::TForm1(BrowserProfile &profile, std::int32_t channel, QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    Q_INIT_RESOURCE(launcher);

    setWindowTitle(QStringLiteral("Veldmoor"));
    setGeometry(360, 125, 1134, 691);
    // Pure blue is the see-through colour; the mask below keeps it from ever showing.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0, 0, 255));
    setPalette(palette);
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(11);
    setFont(font);

    // Created back to front.
    Label1 = new QLabel(QStringLiteral("version 1.1.1"), this);
    Label1->setGeometry(971, 582, 64, 13);
    Label1->setStyleSheet(QStringLiteral("color: rgb(255, 251, 240); background: transparent;"));

    Image1 = new QLabel(this);
    Image1->setGeometry(0, 0, 1115, 691);
    Image1->setPixmap(LoadArtwork(QStringLiteral(":/launcher/background.png")));
    // The shape is in window coordinates: the 1x picture's pixels.
    setMask(OpaqueRegion(QImage(QStringLiteral(":/launcher/background.png"))));
    if (!WindowSystemCutsShapes(QGuiApplication::platformName(), InWaylandSession()))
        setAttribute(Qt::WA_TranslucentBackground);

    Panel1 = makePanel(this, 370, 195, 675, 360, Qt::black);
    WebBrowser1 = new WebBrowser(profile, Panel1);
    WebBrowser1->setGeometry(-2, -2, 681, 366);

    const QColor buttonPanel = palette.color(QPalette::ButtonText);
    Panel_CloseBtn = makePanel(this, 1050, 60, 36, 36, buttonPanel);
    GraphicControl11 = makeSkinButton(Panel_CloseBtn, QStringLiteral("close"));
    Btn_KSCZ_Panel = makePanel(this, 594, 119, 130, 60, buttonPanel);
    GraphicControl13 = makeSkinButton(Btn_KSCZ_Panel, QStringLiteral("recharge"));
    Panel2 = makePanel(this, 741, 119, 130, 60, buttonPanel);
    GraphicControl14 = makeSkinButton(Panel2, QStringLiteral("service"));
    Panel3 = makePanel(this, 888, 120, 130, 60, buttonPanel);
    GraphicControl15 = makeSkinButton(Panel3, QStringLiteral("forum"));

    Edit1 = new QLineEdit(kDefaultTestAddress, this);
    Edit1->setGeometry(120, 584, 366, 21);
    Button1 = new QPushButton(QStringLiteral("刷新（GO）"), this);
    Button1->setGeometry(492, 582, 93, 25);

    Btn_YXGW_Panel = makePanel(this, 448, 119, 130, 60, buttonPanel);
    GraphicControl12 = makeSkinButton(Btn_YXGW_Panel, QStringLiteral("site"));

    const QWidget *tabOrder[] = {Panel1, Panel_CloseBtn, Btn_YXGW_Panel, Btn_KSCZ_Panel, Panel2, Panel3, Edit1, Button1};
    for (std::size_t i = 1; i < std::size(tabOrder); ++i)
        setTabOrder(const_cast<QWidget *>(tabOrder[i - 1]), const_cast<QWidget *>(tabOrder[i]));

    connect(GraphicControl11, &TGraphicControl1::OnClick, this, &TForm1::GraphicControl11Click);
    connect(GraphicControl12, &TGraphicControl1::OnClick, this, &TForm1::GraphicControl1Click);
    connect(GraphicControl13, &TGraphicControl1::OnClick, this, &TForm1::GraphicControl13Click);
    connect(GraphicControl14, &TGraphicControl1::OnClick, this, &TForm1::GraphicControl14Click);
    connect(GraphicControl15, &TGraphicControl1::OnClick, this, &TForm1::GraphicControl15Click);
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(WebBrowser1, &WebBrowser::BeforeNavigate2, this, &TForm1::WebBrowser1BeforeNavigate2);
    connect(WebBrowser1, &WebBrowser::NavigateComplete2, this, &TForm1::WebBrowser1NavigateComplete2);
    connect(WebBrowser1, &WebBrowser::DocumentComplete, this, &TForm1::WebBrowser1DocumentComplete);
    connect(WebBrowser1, &WebBrowser::DownloadComplete, this, &TForm1::WebBrowser1DownloadComplete);
    connect(WebBrowser1, &WebBrowser::TitleChange, this, &TForm1::WebBrowser1TitleChange);

    ChannelId = channel;
    LoadingNoticePending = true;
    GameStarted = false;

    FormCreate();
}

void TForm1::FormCreate()
{
    InstallMessageHook(this);
    WebBrowser1->Navigate(QStringLiteral("about:blank"));
    Edit1->hide();
    Button1->hide();
    if (ChannelId == 0) {
        WebBrowser1->Navigate(QStringLiteral("about:blank"));
        Edit1->show();
        Button1->show();
    } else if (const ChannelEntry *entry = FindChannelEntry(ChannelId); entry && entry->LoginUrl) {
        WebBrowser1->Navigate(QString::fromUtf8(entry->LoginUrl->data(), qsizetype(entry->LoginUrl->size())));
        if (ChannelId == 974)
            setWindowTitle(QStringLiteral("Caldrith"));
    }
    if (ChannelId != 40)
        CreateDesktopShortcut(ChannelId);
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    return AEMessage(watched, event);
}

bool TForm1::AEMessage(QObject *target, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_N && key->modifiers().testFlag(Qt::ControlModifier))
            return true;
        // The engine turns the menu key into a context-menu request of its own.
        return key->key() == Qt::Key_Menu && insideBrowser(target);
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent *>(event)->button() != Qt::RightButton)
            return false;
        [[fallthrough]];
    case QEvent::ContextMenu:
        // Inside the page only: the same presses on the launcher's own surface pass.
        return insideBrowser(target);
    default:
        return false;
    }
}

bool TForm1::insideBrowser(QObject *target) const
{
    const auto *widget = qobject_cast<QWidget *>(target);
    return widget && WebBrowser1->isAncestorOf(widget);
}

void TForm1::mousePressEvent(QMouseEvent *event)
{
    // Presses that reach the window itself land on the background or the
    // version label: the launcher's own surface, which drags the window.
    if (event->button() != Qt::LeftButton || !windowHandle())
        return;
    const QPoint at = event->globalPosition().toPoint();
    const LauncherHit hit = LauncherHitTest(at.x(), at.y(), x(), y(), width(), height());
    if (hit == LauncherHit::Caption)
        windowHandle()->startSystemMove();
    else if (hit != LauncherHit::Outside)
        windowHandle()->startSystemResize(edgesOf(hit));
}

void TForm1::GraphicControl11Click()
{
    WebBrowser1->Stop();
    close();
    // The launcher's closing ends the program, whatever other windows are open.
    QCoreApplication::exit(0);
}

void TForm1::Button1Click()
{
    WebBrowser1->Navigate(Edit1->text());
}

void TForm1::RunPageScript(const QString &script)
{
    WebBrowser1->RunScript(script);
}

void TForm1::leaveForGame()
{
    WebBrowser1->Navigate(QStringLiteral("about:blank"));
    WebBrowser1->Stop();
}

// The game window's first paint holds the user-interface thread for tens of
// milliseconds (more on software rendering), and the engine sends the game
// page's request from that thread some milliseconds after the load begins:
// the windows change places once the game page has loaded, or after a short
// wait if it takes longer.
void TForm1::showGameWindow()
{
    if (m_gameWindowPending)
        return;
    m_gameWindowPending = true;
    const auto swap = [this] {
        if (!m_gameWindowPending)
            return;
        m_gameWindowPending = false;
        disconnect(m_gameLoadedConnection);
        hide();
        m_gameWindow->show();
        // The launcher stays hidden for the rest of the run.
        WebBrowser1->Discard();
    };
    m_gameLoadedConnection = connect(
        m_gameWindow->WebBrowser1, &WebBrowser::NavigateComplete2, this,
        [swap](bool topLevel) {
            if (topLevel)
                swap();
        },
        Qt::QueuedConnection);
    QTimer::singleShot(kGameWindowWaitMs, this, swap);
}

void TForm1::WebBrowser1BeforeNavigate2(NavigationRequest &request)
{
    const std::string address = ToAnsi(request.Url);
    switch (HandOverBeforeNavigate(address)) {
    case HandOverKind::LoadGame:
        leaveForGame();
        request.Cancel = true;
        GameStarted = true;
        showGameWindow();
        m_gameWindow->StartGameWithRequest(ChannelId, FromAnsi(GameAddressOf(address)), request.Flags,
                                           request.PostData, request.Headers);
        break;
    case HandOverKind::OpenMode:
        request.Cancel = true;
        GameStarted = true;
        leaveForGame();
        showGameWindow();
        m_gameWindow->StartGameAtUrl(ChannelId, FromAnsi(address));
        break;
    case HandOverKind::None:
        break;
    }
}

void TForm1::WebBrowser1NavigateComplete2(bool, const QString &url)
{
    const std::string address = ToAnsi(url);
    if (ShowsLoadingNotice(LoadingNoticePending, address, ToAnsi(WebBrowser1->LocationURL()))) {
        for (const QString &script : kLoadingNotice)
            RunPageScript(script);
        LoadingNoticePending = false;
        return;
    }
    if (HasLoadGameMarker(address)) {
        leaveForGame();
        showGameWindow();
        m_gameWindow->StartGameAtUrl(ChannelId, FromAnsi(GameAddressOf(address)));
    }
}

void TForm1::WebBrowser1DocumentComplete()
{
    if (GameStarted || WebBrowser1->Busy())
        return;
    RunPageScript(kBackgroundScript);
    // Overhangs the black frame by three pixels on both sides.
    WebBrowser1->move(-3, WebBrowser1->y());
    // The login page is up: the game page's process can start now rather
    // than at the hand-over, where it would hold up the game's first request.
    if (m_gameWindow)
        m_gameWindow->WebBrowser1->PrepareEngine();
}

void TForm1::WebBrowser1DownloadComplete()
{
    if (ChannelId != 10 || WebBrowser1->Busy())
        return;
    HidePageScrollbars(WebBrowser1);
}

void TForm1::WebBrowser1TitleChange(const QString &text)
{
    if (!text.isEmpty() && WebBrowser1->ReadyState() == 4)
        HidePageScrollbars(WebBrowser1);
}

void TForm1::OpenQuickLink(LinkColumn column)
{
    const QuickLinkAction action = QuickLinkActionFor(ChannelId, column);
    switch (action.kind) {
    case QuickLinkAction::Shell:
        ShellOpen(action.address);
        break;
    case QuickLinkAction::PageScript:
        RunPageScript(action.script);
        break;
    case QuickLinkAction::Navigate:
        WebBrowser1->Navigate(QString::fromUtf8(action.address.data(), qsizetype(action.address.size())));
        break;
    case QuickLinkAction::Nothing:
        break;
    }
}

void TForm1::GraphicControl1Click()
{
    OpenQuickLink(LinkColumn::SiteLink);
}

void TForm1::GraphicControl13Click()
{
    OpenQuickLink(LinkColumn::RechargeLink);
}

void TForm1::GraphicControl14Click()
{
    OpenQuickLink(LinkColumn::ServiceLink);
}

void TForm1::GraphicControl15Click()
{
    OpenQuickLink(LinkColumn::ForumLink);
}
