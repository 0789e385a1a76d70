#include "game/GameForm.h"

#include "browser/pagescripts.h"
#include "browser/webbrowser.h"
#include "cache/cacheremoval.h"
#include "controls/MyImage.h"
#include "controls/artwork.h"
#include "game/framehittest.h"
#include "game/gamecommands.h"
#include "game/messagehook.h"
#include "game/startrules.h"
#include "platform/fpcontrol.h"
#include "platform/windowsystem.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QVBoxLayout>
#include <QWebEngineFullScreenRequest>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QWindow>
#include <chrono>

namespace {

const QColor kMaroon(0x80, 0x00, 0x00);

// A title-bar button with its three pictures.
TGraphicControl1 *skinButton(const QString &name, QWidget *parent, int left)
{
    auto *button = new TGraphicControl1(parent);
    button->setGeometry(left, 0, 30, 30);
    button->SetSkinNormal(LoadArtwork(QStringLiteral(":/game/%1-normal.png").arg(name)));
    button->SetSkinOver(LoadArtwork(QStringLiteral(":/game/%1-over.png").arg(name)));
    button->SetSkinDown(LoadArtwork(QStringLiteral(":/game/%1-down.png").arg(name)));
    return button;
}

QWidget *panel(QWidget *parent, const QColor &colour)
{
    auto *widget = new QWidget(parent);
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    return widget;
}

std::uint32_t tickCount()
{
    using namespace std::chrono;
    return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

Qt::Edges edgesOf(FrameHit hit)
{
    switch (hit) {
    case FrameHit::Left: return Qt::LeftEdge;
    case FrameHit::Right: return Qt::RightEdge;
    case FrameHit::Top: return Qt::TopEdge;
    case FrameHit::Bottom: return Qt::BottomEdge;
    case FrameHit::TopLeft: return Qt::TopEdge | Qt::LeftEdge;
    case FrameHit::TopRight: return Qt::TopEdge | Qt::RightEdge;
    case FrameHit::BottomLeft: return Qt::BottomEdge | Qt::LeftEdge;
    case FrameHit::BottomRight: return Qt::BottomEdge | Qt::RightEdge;
    case FrameHit::Caption:
    case FrameHit::None: break;
    }
    return {};
}

Qt::CursorShape cursorOf(FrameHit hit)
{
    switch (hit) {
    case FrameHit::Left:
    case FrameHit::Right: return Qt::SizeHorCursor;
    case FrameHit::Top:
    case FrameHit::Bottom: return Qt::SizeVerCursor;
    case FrameHit::TopLeft:
    case FrameHit::BottomRight: return Qt::SizeFDiagCursor;
    case FrameHit::TopRight:
    case FrameHit::BottomLeft: return Qt::SizeBDiagCursor;
    case FrameHit::Caption:
    case FrameHit::None: break;
    }
    return Qt::ArrowCursor;
}

QPoint screenOrigin()
{
    return QGuiApplication::primaryScreen()->geometry().topLeft();
}

} // namespace

TForm2::TForm2(BrowserProfile &profile, QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    Q_INIT_RESOURCE(game);
    setWindowTitle(QStringLiteral("Veldmoor"));
    setWindowIcon(QIcon(QStringLiteral(":/game/tray32.png")));
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setMinimumSize(kGameWindowMinimum);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(11);
    setFont(tahoma);
    // The frame shows the resize cursors.
    setMouseTracking(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(0);

    Panel1 = panel(this, kMaroon);
    Panel1->setFixedHeight(30);
    layout->addWidget(Panel1);
    Panel2 = panel(this, QApplication::palette().color(QPalette::ToolTipText));
    layout->addWidget(Panel2, 1);
    WebBrowser1 = new WebBrowser(profile, Panel2);
    // The window waits hidden until the hand-over: its blank page needs no page process.
    WebBrowser1->SetLazyBlankPage(true);
    buildTitleBar();

    Label2 = new QLabel(QStringLiteral("提示"), this);
    Label2->hide();
    Label3 = new QLabel(QStringLiteral("游戏正在运行中，您确定要退出游戏？"), this);
    Label3->hide();
    buildMenus();
    m_messageHook = new MessageHook([this](QObject *target, QEvent *event) { return AEMessage(target, event); }, this);

    Panel1->installEventFilter(this);
    Image3->installEventFilter(this);
    Panel4->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now && (now == Panel1 || Panel1->isAncestorOf(now)))
            FitBrowserToPanel();
    });
    connect(WebBrowser1, &WebBrowser::DocumentComplete, this, &TForm2::WebBrowser1DocumentComplete);
    connect(WebBrowser1, &WebBrowser::DownloadComplete, this, &TForm2::WebBrowser1DownloadComplete);
    WebBrowser1->page()->settings()->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, true);
    connect(WebBrowser1->page(), &QWebEnginePage::fullScreenRequested, this, &TForm2::HandleFullScreenRequest);

    LastTitleBarRefresh = 0;
    Started = false;
    MaskFloatingPointExceptions();
    FormCreate();
}

void TForm2::buildTitleBar()
{
    auto *bar = new QHBoxLayout(Panel1);
    bar->setContentsMargins(0, 0, 5, 0);
    bar->setSpacing(0);
    Image3 = new QLabel(Panel1);
    Image3->setPixmap(LoadArtwork(QStringLiteral(":/game/titlebar.png")));
    Image3->setScaledContents(true);
    Image3->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    bar->addWidget(Image3, 1);
    Panel3 = panel(Panel1, kMaroon);
    Panel3->setFixedSize(124, 30);
    bar->addWidget(Panel3);

    GraphicControl14 = skinButton(QStringLiteral("menu"), Panel3, 0);
    GraphicControl13 = skinButton(QStringLiteral("minimise"), Panel3, 31);
    GraphicControl12 = skinButton(QStringLiteral("maximise"), Panel3, 62);
    GraphicControl15 = skinButton(QStringLiteral("restore"), Panel3, 62);
    GraphicControl11 = skinButton(QStringLiteral("close"), Panel3, 93);
    connect(GraphicControl14, &TGraphicControl1::OnClick, this, &TForm2::GraphicControl14Click);
    connect(GraphicControl13, &TGraphicControl1::OnClick, this, &TForm2::GraphicControl13Click);
    connect(GraphicControl12, &TGraphicControl1::OnClick, this, &TForm2::GraphicControl12Click);
    connect(GraphicControl15, &TGraphicControl1::OnClick, this, &TForm2::GraphicControl15Click);
    connect(GraphicControl11, &TGraphicControl1::OnClick, this, &TForm2::GraphicControl11Click);

    // The logo panel lies over the left end of the picture and does not drag.
    Panel4 = panel(Panel1, kMaroon);
    Panel4->setGeometry(0, 0, 350, 30);
    Panel4->raise();
    Image1 = new QLabel(Panel4);
    Image1->setPixmap(LoadArtwork(QStringLiteral(":/game/logo.png")));
    Image1->setGeometry(0, 0, 146, 30);
    Label1 = new QLabel(QStringLiteral("   "), Panel4);
    // The page's title, shown as written: a title is no markup of ours.
    Label1->setTextFormat(Qt::PlainText);
    Label1->setGeometry(152, 8, 350 - 152, 14);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette title = Label1->palette();
    title.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::ToolTipBase));
    Label1->setPalette(title);
}

void TForm2::buildMenus()
{
    PopupMenu1 = new QMenu(this);
    N1 = PopupMenu1->addAction(QStringLiteral("刷新"), this, &TForm2::RefreshGame);
    N1->setShortcut(Qt::Key_F5);
    N2 = PopupMenu1->addAction(QStringLiteral("隐藏/显示"), this, &TForm2::HideToTray);
    N2->setShortcut(Qt::Key_F9);
    N3 = PopupMenu1->addAction(QStringLiteral("清理缓存"), this, &TForm2::DeleteIECache);
    N4 = PopupMenu1->addAction(QStringLiteral("重置窗口"), this, [this] { SetWindowSize(SizeNormal); });
    N4->setVisible(false);
    N5 = PopupMenu1->addAction(QStringLiteral("退出"), this, &TForm2::ExitGame);
    N5->setVisible(false);
    // The keys belong to the message hook; the menu only shows them.
    for (QAction *action : {N1, N2})
        action->setShortcutContext(Qt::WidgetShortcut);

    PopupMenu2 = new QMenu(this);
    N6 = PopupMenu2->addAction(QStringLiteral("退出"), this, &TForm2::ExitGame);
    N7 = PopupMenu2->addAction(QStringLiteral("打开"), this, &TForm2::RestoreFromTray);

    TrayIcon1 = new QSystemTrayIcon(QIcon(QStringLiteral(":/game/tray16.png")), this);
    TrayIcon1->setContextMenu(PopupMenu2);
    connect(TrayIcon1, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            RestoreFromTray();
    });
}

void TForm2::FormCreate()
{
    Maximized = false;
    const QRect workArea = QGuiApplication::primaryScreen()->availableGeometry();
    WorkAreaWidth = workArea.width();
    WorkAreaHeight = workArea.height();
    SizeRatio = kSizeRatio;
    resize(ScaledLength(WorkAreaWidth, SizeRatio), ScaledLength(WorkAreaHeight, SizeRatio));
    // Centred on the screen, where it will be when first shown.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    move(screen.x() + (screen.width() - width()) / 2, screen.y() + (screen.height() - height()) / 2);
    GraphicControl15->hide();
    WebBrowser1->SetBrowserVisible(false);
    WebBrowser1->Navigate(QStringLiteral("about:blank"));
}

void TForm2::SetWindowSize(int mode)
{
    const WindowSizing sizing =
        ComputeWindowSize(mode, Maximized, QSize(WorkAreaWidth, WorkAreaHeight), SizeRatio);
    Maximized = sizing.maximized;
    if (sizing.resized)
        setGeometry(sizing.geometry.translated(screenOrigin()));
    GraphicControl12->setVisible(!Maximized);
    GraphicControl15->setVisible(Maximized);
    WebBrowser1->resize(Panel2->width() + 6, Panel2->height() + 6);
}

void TForm2::FitBrowserToPanel()
{
    WebBrowser1->setGeometry(-3, -3, Panel2->width() + 6, Panel2->height() + 6);
}

// The application-wide hook calls into this window, so it goes before the
// window's own teardown sends its last events.
TForm2::~TForm2()
{
    delete m_messageHook;
}

void TForm2::StartGameWithRequest(std::int32_t channel, const QString &address, int flags, const QByteArray &postData,
                                  const QString &headers)
{
    InstallMessageHook(m_messageHook);
    Channel = channel;
    Started = true;
    WebBrowser1->Navigate(address, flags, QStringLiteral("_self"), postData, headers);
    ApplyStartOptions(address);
    if (UsesTraditionalCaptions(Channel))
        ApplyTraditionalCaptions();
    if (HidesClearCacheItem(StartKind::WithRequest, Channel))
        N3->setVisible(false);
}

void TForm2::StartGameAtUrl(std::int32_t channel, const QString &address)
{
    InstallMessageHook(m_messageHook);
    Channel = channel;
    WebBrowser1->Navigate(address);
    Started = true;
    ApplyStartOptions(address);
    if (UsesTraditionalCaptions(Channel))
        ApplyTraditionalCaptions();
    if (HidesClearCacheItem(StartKind::AtUrl, Channel))
        N3->setVisible(false);
}

void TForm2::ApplyStartOptions(const QString &address)
{
    const StartOptions options = AddressOptions(Channel, address);
    if (options.maximize)
        SetWindowSize(SizeMax);
    if (options.hideTitle)
        Label1->hide();
}

void TForm2::ApplyTraditionalCaptions()
{
    // The texts are stored in code page 936; decoding them with the locale's
    // character set would show question marks everywhere but on a GBK system.
    const QStringList captions = TraditionalCaptions("GBK");
    N1->setText(captions[0]);
    N2->setText(captions[1]);
    N3->setText(captions[2]);
    N6->setText(captions[3]);
    N7->setText(captions[4]);
}

void TForm2::WebBrowser1DocumentComplete()
{
    if (!Started)
        return;
    WebBrowser1->SetBrowserVisible(true);
    if (!WebBrowser1->Busy())
        HidePageScrollbars(WebBrowser1);
    WebBrowser1->view()->setFocus();
    WebBrowser1->RunProgramScript(
        QStringLiteral("(function () {"
                       "  if (document.body && document.body.style) {"
                       "    document.body.style.border = 'none';"
                       "    document.body.style.borderWidth = '';"
                       "  }"
                       "  return document.title;"
                       "})()"),
        [label = QPointer<QLabel>(Label1)](const QVariant &title) {
            if (label && title.isValid())
                label->setText(title.toString());
        });
}

void TForm2::WebBrowser1DownloadComplete()
{
    if (Started)
        FitBrowserToPanel();
}

void TForm2::FormResize()
{
    repaint();
    FitBrowserToPanel();
}

void TForm2::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    FormResize();
}

void TForm2::TitleBarWndProc(QEvent *event)
{
    if (event->type() != QEvent::Paint)
        return;
    const std::uint32_t now = tickCount();
    if (!TitleBarRefreshDue(now, LastTitleBarRefresh))
        return;
    LastTitleBarRefresh = now;
    ++TitleBarRefreshes;
    // Painting again from inside a paint is not allowed: the refresh follows at once.
    QMetaObject::invokeMethod(Panel1, [bar = QPointer<QWidget>(Panel1)] {
        if (bar)
            bar->repaint();
    }, Qt::QueuedConnection);
}

bool TForm2::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Panel1)
        TitleBarWndProc(event);
    // The logo panel and its contents keep their presses: Qt would hand them
    // on to the title bar, which would drag.
    if (watched == Panel4)
        return event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick
               || event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonRelease;
    if (watched != Panel1 && watched != Image3)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        m_dragArmed = mouse->button() == Qt::LeftButton && !Maximized;
        m_dragStart = mouse->globalPosition().toPoint() - pos();
        if (m_dragArmed)
            startDrag();
        break;
    }
    case QEvent::MouseMove: {
        // The window follows the pointer itself: a move handed to the window
        // manager may not end with the release on every manager.
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (m_dragArmed && (mouse->buttons() & Qt::LeftButton))
            move(mouse->globalPosition().toPoint() - m_dragStart);
        break;
    }
    case QEvent::MouseButtonRelease:
        m_dragArmed = false;
        break;
    case QEvent::MouseButtonDblClick:
        m_dragArmed = false;
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            SetWindowSize(SizeToggle);
        break;
    default:
        return false;
    }
    // The title bar keeps its mouse events: handed on from the picture to
    // the bar they would be handled twice, and the double-click only comes to
    // a widget that took the press.
    return true;
}

void TForm2::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->globalPosition().toPoint();
    const FrameHit hit = HitTestFrame(at.x(), at.y(), frameGeometry(), Maximized);
    if (hit == FrameHit::Caption) {
        m_dragArmed = true;
        m_dragStart = at - pos();
        startDrag();
    } else if (const Qt::Edges edges = edgesOf(hit))
        windowHandle()->startSystemResize(edges);
}

// Where the compositor moves the windows, it takes the whole drag over.
void TForm2::startDrag()
{
    if (!CompositorMovesWindows(QGuiApplication::platformName(), InWaylandSession()))
        return;
    m_dragArmed = false;
    windowHandle()->startSystemMove();
}

void TForm2::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
    const QPoint at = event->globalPosition().toPoint();
    if (m_dragArmed && (event->buttons() & Qt::LeftButton)) {
        move(at - m_dragStart);
        return;
    }
    setCursor(cursorOf(HitTestFrame(at.x(), at.y(), frameGeometry(), Maximized)));
}

void TForm2::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    m_dragArmed = false;
}

void TForm2::GraphicControl11Click()
{
    if (ConfirmExit())
        ExitGame();
}

void TForm2::GraphicControl12Click()
{
    SetWindowSize(SizeMax);
}

void TForm2::GraphicControl13Click()
{
    setWindowState((windowState() & ~Qt::WindowActive) | Qt::WindowMinimized);
}

void TForm2::GraphicControl14Click()
{
    PopupMenu1->popup(GraphicControl13->mapToGlobal(QPoint(0, 0)) + QPoint(-150, 20));
}

void TForm2::GraphicControl15Click()
{
    SetWindowSize(SizeNormal);
}

bool TForm2::AEMessage(QObject *, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    // As in any browser, Escape leaves the page's full screen.
    if (key->key() == Qt::Key_Escape && isFullScreen()) {
        WebBrowser1->page()->triggerAction(QWebEnginePage::ExitFullScreen);
        return true;
    }
    switch (GameKeyAction(key->key(), key->modifiers(), Started)) {
    case KeyAction::Drop:
        return true;
    case KeyAction::Refresh:
        RefreshGame();
        return true;
    case KeyAction::HideOrShow:
        ToggleHidden();
        return true;
    case KeyAction::Pass:
        break;
    }
    return false;
}

void TForm2::RefreshGame()
{
    const QString address = AddressToRefresh(WebBrowser1->LocationURL(), WebBrowser1->page()->requestedUrl().toString());
    if (address.isEmpty() || !RefreshesAddress(address))
        return;
    // The engine's copies in memory outlive the clean; without a fresh load the
    // player would go on seeing the old game until the program restarts.
    WebBrowser1->NavigateOrRevive(address, std::exchange(m_cacheCleaned, false));
}

void TForm2::ToggleHidden()
{
    switch (HideShowStepFor(QSystemTrayIcon::isSystemTrayAvailable(), isVisible(), isMinimized())) {
    case HideShowStep::HideToTray:
        hide();
        TrayIcon1->show();
        break;
    case HideShowStep::RestoreFromTray:
        RestoreFromTray();
        break;
    case HideShowStep::Minimize:
        showMinimized();
        break;
    case HideShowStep::RestoreMinimized:
        showNormal();
        activateWindow();
        break;
    }
}

void TForm2::HideToTray()
{
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        showMinimized();
        return;
    }
    TrayIcon1->show();
    hide();
}

void TForm2::RestoreFromTray()
{
    show();
    raise();
    activateWindow();
    TrayIcon1->hide();
}

bool TForm2::ConfirmExit()
{
    if (!AsksBeforeExit(Channel))
        return true;
    return QMessageBox::question(this, Label2->text(), Label3->text(), QMessageBox::Yes | QMessageBox::No)
           == QMessageBox::Yes;
}

void TForm2::ExitGame()
{
    m_exiting = true;
    WebBrowser1->Stop();
    TrayIcon1->hide();
    close();
    // Leaving the loop lets the program destroy its windows and then the
    // engine profile, which writes the cookies out.
    QCoreApplication::exit(0);
}

void TForm2::closeEvent(QCloseEvent *event)
{
    if (m_exiting) {
        event->accept();
        return;
    }
    // A close request from the system is the close button: the game never
    // lingers without a window.
    event->ignore();
    if (ConfirmExit())
        ExitGame();
}

void TForm2::HandleFullScreenRequest(QWebEngineFullScreenRequest request)
{
    request.accept();
    if (request.toggleOn() == isFullScreen())
        return;
    if (request.toggleOn()) {
        m_geometryBeforeFullScreen = geometry();
        Panel1->hide();
        layout()->setContentsMargins(0, 0, 0, 0);
        showFullScreen();
    } else {
        Panel1->show();
        layout()->setContentsMargins(2, 2, 2, 2);
        showNormal();
        setGeometry(m_geometryBeforeFullScreen);
    }
}

void TForm2::DeleteIECache()
{
    ::DeleteIECache(WebBrowser1->page()->profile());
    m_cacheCleaned = true;
}
