#include "launcher/EnterForm.h"

#include "browser/pagescripts.h"
#include "browser/webbrowser.h"
#include "channels/channeltable.h"
#include "controls/MyImage.h"
#include "controls/artwork.h"
#include "controls/housenotice.h"
#include "controls/skinparts.h"
#include "launcher/desktopshortcut.h"
#include "launcher/gamehandover.h"
#include "launcher/handover.h"
#include "launcher/handovernotice.h"
#include "launcher/hittest.h"
#include "launcher/launcherscale.h"
#include "launcher/pagetrust.h"
#include "launcher/quicklinks.h"
#include "launcher/windowshape.h"
#include "platform/messagehook.h"
#include "platform/programlog.h"
#include "platform/shellopen.h"
#include "platform/windowsystem.h"
#include "platform/workarea.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QWebEngineView>
#include <QWindow>
#include <algorithm>

std::int32_t ChannelId = 0;
bool LoadingNoticePending = true;

namespace {

const QString kBackgroundScript = QStringLiteral("document.body.style.backgroundColor='%1';").arg(kHouseBackground);

// Written into the first blank page while the login page loads.
const QString kLoadingNotice[] = {
    QStringLiteral("document.write('<p align=\"center\"><font color=\"#cccccc\">loading……</font></p>')"),
    kBackgroundScript,
    QStringLiteral("document.body.scroll='no';"),
};

const QRect kDesignedGeometry(360, 125, 1134, 691);
// The black panel that frames the login page.
const QRect kPagePanel(370, 195, 675, 360);

const QString kDefaultTestAddress = QStringLiteral("http://127.0.0.1:8080/veldmoor/login.html");

} // namespace

TForm1::TForm1(BrowserProfile &profile, std::int32_t channel, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_rules(partnerRulesFor(channel))
{
    Q_INIT_RESOURCE(launcher);
    // How the log names the window.
    setObjectName(QStringLiteral("launcher"));

    setWindowTitle(QStringLiteral("Veldmoor"));
    // As designed where the screen's work area holds it; small screens move it
    // in, and where it is still too large all of it is drawn smaller.
    const QRect workArea = QGuiApplication::primaryScreen()->availableGeometry();
    m_scale = launcherScale(workArea.size(), kDesignedGeometry.size());
    const auto at = [this](int left, int top, int width, int height) {
        return scaledRect(QRect(left, top, width, height), m_scale);
    };
    setGeometry(
        withinScreenPixels(fitToWorkArea(QRect(kDesignedGeometry.topLeft(), at(0, 0, 1134, 691).size()), workArea),
                           workArea, QGuiApplication::primaryScreen()->devicePixelRatio()));
    // Pure blue is the see-through colour; the mask below keeps it from ever showing.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0, 0, 255));
    setPalette(palette);
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(std::max(1, scaledCoordinate(11, m_scale)));
    setFont(font);

    // Created back to front.
    Label1 = new QLabel(QStringLiteral("version 1.1.1"), this);
    Label1->setGeometry(at(971, 582, 64, 13));
    Label1->setStyleSheet(QStringLiteral("color: rgb(255, 251, 240); background: transparent;"));

    Image1 = new QLabel(this);
    Image1->setGeometry(at(0, 0, 1115, 691));
    const QString backgroundPath = QStringLiteral(":/launcher/background.png");
    const QPixmap background = loadArtwork(backgroundPath, Image1->size());
    Image1->setPixmap(background);
    // The shape is in window coordinates: the shown picture's pixels where they are those, else the
    // 1x picture's, decoded once and scaled only where the launcher is drawn smaller.
    setMask(opaqueRegion(
        background.size() == Image1->size()
            ? background.toImage()
            : QImage(backgroundPath).scaled(Image1->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    if (!windowSystemCutsShapes(QGuiApplication::platformName(), inWaylandSession()))
        setAttribute(Qt::WA_TranslucentBackground);

    Panel1 = makePanel(this, Qt::black, scaledRect(kPagePanel, m_scale));
    WebBrowser1 = new WebBrowser(profile, Panel1);
    // As designed, a pixel short of the overhang at the left and the top: completed
    // pages move it left to overhang both sides alike (WebBrowser1DocumentComplete).
    WebBrowser1->setGeometry(scaledRect(overhangingPanel(kPagePanel.size()).translated(1, 1), m_scale));
    // The login page drawn smaller with the rest: it lays itself out as designed.
    WebBrowser1->view()->setZoomFactor(m_scale);
    // Every navigation of the login page is named by the document that started it.
    WebBrowser1->judgeTopLevelNavigations();
    m_refusal = new HandOverNotice(Panel1);
    m_handOver = new GameHandOver(this, WebBrowser1, m_rules);
    connect(m_handOver, &GameHandOver::launcherLeft, this, &TForm1::letGoOfWindow);

    const QColor buttonPanel = palette.color(QPalette::ButtonText);
    Panel_CloseBtn = makePanel(this, buttonPanel, at(1050, 60, 36, 36));
    GraphicControl11 = makeSkinButton(Panel_CloseBtn, QStringLiteral(":/launcher/close"));
    Btn_KSCZ_Panel = makePanel(this, buttonPanel, at(594, 119, 130, 60));
    GraphicControl13 = makeSkinButton(Btn_KSCZ_Panel, QStringLiteral(":/launcher/recharge"));
    Panel2 = makePanel(this, buttonPanel, at(741, 119, 130, 60));
    GraphicControl14 = makeSkinButton(Panel2, QStringLiteral(":/launcher/service"));
    Panel3 = makePanel(this, buttonPanel, at(888, 120, 130, 60));
    GraphicControl15 = makeSkinButton(Panel3, QStringLiteral(":/launcher/forum"));

    Edit1 = new QLineEdit(kDefaultTestAddress, this);
    Edit1->setGeometry(at(120, 584, 366, 21));
    Button1 = new QPushButton(QStringLiteral("刷新（GO）"), this);
    Button1->setGeometry(at(492, 582, 93, 25));

    Btn_YXGW_Panel = makePanel(this, buttonPanel, at(448, 119, 130, 60));
    GraphicControl12 = makeSkinButton(Btn_YXGW_Panel, QStringLiteral(":/launcher/site"));

    const QWidget *tabOrder[]
        = {Panel1, Panel_CloseBtn, Btn_YXGW_Panel, Btn_KSCZ_Panel, Panel2, Panel3, Edit1, Button1};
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

    FormCreate();
}

void TForm1::letGoOfWindow()
{
    Image1->clear();
    destroy();
}

void TForm1::setGameWindow(TForm2 *gameWindow)
{
    m_handOver->setGameWindow(gameWindow);
}

void TForm1::FormCreate()
{
    installMessageHook(this);
    WebBrowser1->Navigate(QStringLiteral("about:blank"));
    Edit1->hide();
    Button1->hide();
    if (ChannelId == 0) {
        WebBrowser1->Navigate(QStringLiteral("about:blank"));
        Edit1->show();
        Button1->show();
    } else if (const ChannelEntry *entry = FindChannelEntry(ChannelId); entry && entry->LoginUrl) {
        WebBrowser1->Navigate(QString::fromUtf8(entry->LoginUrl->data(), qsizetype(entry->LoginUrl->size())));
        if (const char *caption = m_rules.launcherCaption)
            setWindowTitle(QString::fromUtf8(caption));
    }
    CreateDesktopShortcut(m_rules);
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
    const FrameHit hit = launcherHitTest(at.x(), at.y(), x(), y(), width(), height());
    // A system move, which every manager follows: no double-click here that the lost release could cost.
    if (hit == FrameHit::Caption)
        windowHandle()->startSystemMove();
    else if (const Qt::Edges edges = edgesOf(hit))
        windowHandle()->startSystemResize(edges);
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
    WebBrowser1->runScript(script);
}

bool TForm1::handOverAllowed(const HandOverRequest &handOver, const NavigationRequest &navigation) const
{
    const HandOverRefusal refusal = checkHandOver(handOver, navigation, QUrl(WebBrowser1->LocationURL()));
    if (refusal == HandOverRefusal::None)
        return true;
    qWarning().noquote() << handOverRefusalNote(refusal, handOver.start.address, navigation);
    m_refusal->showRefusal();
    return false;
}

void TForm1::WebBrowser1BeforeNavigate2(NavigationRequest &request)
{
    // What the page still asks for on its way out (a second click, say) goes nowhere, unsaid.
    if (m_handOver->ran() && request.Source != NavigationSource::Program) {
        request.Cancel = true;
        return;
    }
    if (const auto handOver
        = handOverBeforeNavigate(ChannelId, request.Url, request.Flags, request.PostData, request.Headers)) {
        if (handOverAllowed(*handOver, request))
            m_handOver->Run(*handOver, &request);
        else
            request.Cancel = true;
    } else if (!launcherTakesNavigation(request, QUrl(WebBrowser1->LocationURL()))) {
        qWarning().noquote() << QStringLiteral("Veldmoor: the login page stays: a navigation to %1 was refused, as "
                                               "only the login page and frames of its site move it; %2 started it.")
                                    .arg(addressForLog(request.Url), makerForLog(request));
        m_refusal->showNavigationRefused();
        request.Cancel = true;
    }
}

void TForm1::WebBrowser1NavigateComplete2(bool topLevel, const QString &url)
{
    if (showsLoadingNotice(LoadingNoticePending, url, WebBrowser1->LocationURL())) {
        for (const QString &script : kLoadingNotice)
            RunPageScript(script);
        LoadingNoticePending = false;
        return;
    }
    // A frame's document may have come by way of a stranger's redirect: only
    // the top page's own completion counts.
    if (!topLevel)
        return;
    NavigationRequest completed;
    completed.Source = NavigationSource::Page;
    if (const auto handOver = handOverOnCompletion(ChannelId, url); handOver && handOverAllowed(*handOver, completed))
        m_handOver->Run(*handOver);
}

void TForm1::WebBrowser1DocumentComplete()
{
    if (m_handOver->GameStarted() || WebBrowser1->Busy())
        return;
    RunPageScript(kBackgroundScript);
    // The title usually comes before the load ends, when the title change
    // cannot hide them yet: a login page taller than the panel would keep them.
    HidePageScrollbars(WebBrowser1);
    // Overhangs the black frame alike on both sides.
    WebBrowser1->move(scaledCoordinate(-kPageOverhang, m_scale), WebBrowser1->y());
    // Once the partner's page is up: a second page process starting while
    // the login page still loads (after the first blank page) slows it down.
    if (WebBrowser1->LocationURL() != QLatin1String("about:blank"))
        m_handOver->prepareGamePage();
}

void TForm1::WebBrowser1DownloadComplete()
{
    if (!m_rules.hidesLauncherScrollbarsOnDownload || WebBrowser1->Busy())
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
    const QuickLinkAction action = quickLinkActionFor(ChannelId, column);
    switch (action.kind) {
    case QuickLinkAction::Shell:
        shellOpen(action.address);
        break;
    case QuickLinkAction::PageScript:
        // In the program's own world, where the page cannot replace window.open.
        WebBrowser1->openProgramWindow(QUrl(QString::fromUtf8(action.address.data(), qsizetype(action.address.size()))),
                                       action.script);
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
