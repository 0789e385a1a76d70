#include "game/GameForm.h"

#include "browser/pagescripts.h"
#include "browser/webbrowser.h"
#include "cache/cacheremoval.h"
#include "controls/MyImage.h"
#include "controls/skinparts.h"
#include "game/fullscreengate.h"
#include "game/gamechrome.h"
#include "game/gamecommands.h"
#include "game/gamenotice.h"
#include "game/gametray.h"
#include "game/pagechoices.h"
#include "game/screenshot.h"
#include "game/startrules.h"
#include "platform/fpcontrol.h"
#include "platform/messagehook.h"
#include "platform/workarea.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWheelEvent>

TForm2::TForm2(BrowserProfile &profile, QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    Q_INIT_RESOURCE(game);
    // How the log names the window.
    setObjectName(QStringLiteral("game window"));
    setWindowTitle(QStringLiteral("Veldmoor"));
    setWindowIcon(QIcon(QStringLiteral(":/game/tray32.png")));
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(11);
    setFont(tahoma);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(GameWindowSize::frameMargins());
    layout->setSpacing(0);

    Panel1 = makePanel(this, kTitleBarColour);
    Panel1->setFixedHeight(kTitleBarHeight);
    layout->addWidget(Panel1);
    Panel2 = makePanel(this, QApplication::palette().color(QPalette::ToolTipText));
    layout->addWidget(Panel2, 1);
    WebBrowser1 = new WebBrowser(profile, Panel2);
    // The window waits hidden until the hand-over: its blank page needs no page process.
    WebBrowser1->setLazyBlankPage(true);
    buildTitleBar();

    Label2 = new QLabel(QStringLiteral("提示"), this);
    Label2->hide();
    Label3 = new QLabel(QStringLiteral("游戏正在运行中，您确定要退出游戏？"), this);
    Label3->hide();
    buildMenus();
    m_messageHook = new MessageHook([this](QObject *target, QEvent *event) { return AEMessage(target, event); }, this);

    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now && (now == Panel1 || Panel1->isAncestorOf(now)))
            FitBrowserToPanel();
    });
    connect(WebBrowser1, &WebBrowser::DocumentComplete, this, &TForm2::WebBrowser1DocumentComplete);
    connect(WebBrowser1, &WebBrowser::DownloadComplete, this, &TForm2::WebBrowser1DownloadComplete);
    m_chrome->followFullScreen(WebBrowser1->page());

    Started = false;
    maskFloatingPointExceptions();
    FormCreate();
}

void TForm2::buildTitleBar()
{
    const TitleBarParts bar = ::buildTitleBar(Panel1);
    Image3 = bar.picture;
    Panel3 = bar.buttonStrip;
    GraphicControl14 = bar.menu;
    GraphicControl13 = bar.minimise;
    GraphicControl12 = bar.maximise;
    GraphicControl15 = bar.restore;
    GraphicControl11 = bar.close;
    Panel4 = bar.logoPanel;
    Image1 = bar.logo;
    Label1 = bar.title;
    connect(GraphicControl14, &TGraphicControl1::OnClick, this, &TForm2::GraphicControl14Click);
    connect(GraphicControl13, &TGraphicControl1::OnClick, this, &TForm2::GraphicControl13Click);
    connect(GraphicControl12, &TGraphicControl1::OnClick, this, &TForm2::GraphicControl12Click);
    connect(GraphicControl15, &TGraphicControl1::OnClick, this, &TForm2::GraphicControl15Click);
    connect(GraphicControl11, &TGraphicControl1::OnClick, this, &TForm2::GraphicControl11Click);
    m_chrome = new GameChrome(this, Panel1, bar, m_size);
    connect(m_chrome, &GameChrome::sizeToggleRequested, this, [this] { SetWindowSize(SizeToggle); });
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
    PopupMenu1->addSeparator();
    N9 = PopupMenu1->addAction(QString());
    N9->setEnabled(false);
    N10 = PopupMenu1->addAction(QStringLiteral("放大"), this,
                                [this] { m_choices->setZoom(zoomedIn(m_choices->zoomPercent())); });
    N10->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Equal));
    N11 = PopupMenu1->addAction(QStringLiteral("缩小"), this,
                                [this] { m_choices->setZoom(zoomedOut(m_choices->zoomPercent())); });
    N11->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus));
    N12 = PopupMenu1->addAction(QStringLiteral("实际大小 (100%)"), this, [this] { m_choices->setZoom(kActualSize); });
    N12->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    PopupMenu1->addSeparator();
    // Its key (Ctrl+Shift+S) is not shown: that column would widen the menu
    // past the screen's edge where it opens over a maximised window.
    N13 = PopupMenu1->addAction(QStringLiteral("截图"));
    N8 = PopupMenu1->addAction(QStringLiteral("静音"));
    N8->setCheckable(true);
    // The keys belong to the message hook; the menu only shows them.
    for (QAction *action : {N1, N2, N10, N11, N12})
        action->setShortcutContext(Qt::WidgetShortcut);

    m_tray = new GameTray(this, WebBrowser1->view());
    PopupMenu2 = m_tray->menu();
    N6 = m_tray->exitItem();
    N7 = m_tray->openItem();
    TrayIcon1 = m_tray->icon();
    PopupMenu2->addSeparator();
    PopupMenu2->addAction(N8);
    connect(N6, &QAction::triggered, this, &TForm2::ExitGame);

    m_choices = new PageChoices(WebBrowser1, this);
    showMuted(m_choices->muted());
    showZoom(m_choices->zoomPercent());
    connect(N8, &QAction::toggled, m_choices, &PageChoices::setMuted);
    connect(m_choices, &PageChoices::mutedChanged, this, &TForm2::showMuted);
    connect(m_choices, &PageChoices::zoomChanged, this, &TForm2::showZoom);
    connect(m_tray, &GameTray::silencedChanged, this, [this] { m_choices->setSilenced(m_tray->silenced()); });

    m_screenshot = new GameScreenshot(this, WebBrowser1->view(), m_chrome->notice());
    connect(N13, &QAction::triggered, m_screenshot, &GameScreenshot::take);
}

void TForm2::FormCreate()
{
    const QRect workArea = QGuiApplication::primaryScreen()->availableGeometry();
    m_size.reset(workArea);
    // A screen smaller than the minimum still shows the whole window.
    setMinimumSize(kGameWindowMinimum.boundedTo(onScreen(workArea).size()));
    // The normal size, centred in the work area, where it will be when first shown.
    setGeometry(onScreen(m_size.apply(SizeNormal).geometry));
    GraphicControl15->hide();
    WebBrowser1->setBrowserVisible(false);
    WebBrowser1->Navigate(QStringLiteral("about:blank"));
}

void TForm2::SetWindowSize(int mode)
{
    const WindowSizing sizing = m_size.apply(mode);
    if (sizing.resized)
        setGeometry(onScreen(sizing.geometry));
    GraphicControl12->setVisible(!m_size.Maximized());
    GraphicControl15->setVisible(m_size.Maximized());
    WebBrowser1->resize(overhangingPanel(Panel2->size()).size());
}

QRect TForm2::onScreen(const QRect &geometry) const
{
    return withinScreenPixels(geometry, m_size.workArea(), QGuiApplication::primaryScreen()->devicePixelRatio());
}

void TForm2::FitBrowserToPanel()
{
    WebBrowser1->setGeometry(overhangingPanel(Panel2->size()));
}

// The application-wide hook calls into this window, so it goes before the
// window's own teardown sends its last events.
TForm2::~TForm2()
{
    delete m_messageHook;
}

std::unique_ptr<RequestWatch> TForm2::StartGameWithRequest(std::int32_t channel, PartnerRules rules,
                                                           const QString &address, int flags,
                                                           const QByteArray &postData, const QString &headers)
{
    auto watch = takeOver(channel, rules, address);
    Started = true;
    WebBrowser1->Navigate(address, flags, QStringLiteral("_self"), postData, headers);
    applyStartRules(StartKind::WithRequest, address);
    return watch;
}

std::unique_ptr<RequestWatch> TForm2::StartGameAtUrl(std::int32_t channel, PartnerRules rules, const QString &address)
{
    auto watch = takeOver(channel, rules, address);
    WebBrowser1->Navigate(address);
    Started = true;
    applyStartRules(StartKind::AtUrl, address);
    return watch;
}

std::unique_ptr<RequestWatch> TForm2::takeOver(std::int32_t channel, PartnerRules rules, const QString &address)
{
    auto watch = WebBrowser1->watchRequests();
    installMessageHook(m_messageHook);
    Channel = channel;
    m_rules = rules;
    m_choices->startAt(address);
    return watch;
}

void TForm2::prepareGamePage()
{
    WebBrowser1->prepareEngine();
}

void TForm2::applyStartRules(StartKind kind, const QString &address)
{
    const StartOptions options = addressOptions(m_rules, address);
    if (options.maximize)
        SetWindowSize(SizeMax);
    if (options.hideTitle)
        Label1->hide();
    if (m_rules.traditionalCaptions)
        applyTraditionalCaptions();
    if (hidesClearCacheItem(kind, m_rules))
        N3->setVisible(false);
}

void TForm2::applyTraditionalCaptions()
{
    // The texts are stored in code page 936; decoding them with the locale's
    // character set would show question marks everywhere but on a GBK system.
    const QStringList captions = traditionalCaptions("GBK");
    N1->setText(captions[0]);
    N2->setText(captions[1]);
    N3->setText(captions[2]);
    N6->setText(captions[3]);
    N7->setText(captions[4]);
    N8->setText(captions[5]);
    N10->setText(captions[6]);
    N11->setText(captions[7]);
    N12->setText(captions[8]);
    N13->setText(captions[9]);
    m_zoomCaption = captions[10];
    showZoom(m_choices->zoomPercent());
}

void TForm2::WebBrowser1DocumentComplete()
{
    if (!Started)
        return;
    WebBrowser1->setBrowserVisible(true);
    if (!WebBrowser1->Busy())
        HidePageScrollbars(WebBrowser1);
    WebBrowser1->view()->setFocus();
    WebBrowser1->runProgramScript(QStringLiteral("(function () {"
                                                 "  if (document.body && document.body.style) {"
                                                 "    document.body.style.border = 'none';"
                                                 "    document.body.style.borderWidth = '';"
                                                 "  }"
                                                 "  return document.title;"
                                                 "})()"),
                                  [chrome = QPointer<GameChrome>(m_chrome)](const QVariant &title) {
                                      if (chrome && title.isValid())
                                          chrome->showTitle(title.toString());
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

void TForm2::GraphicControl11Click()
{
    if (confirmExit())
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

bool TForm2::AEMessage(QObject *target, QEvent *event)
{
    // The page's full screen follows the player's last input on the page,
    // which the view's render widget takes. Compared by address only: the
    // engine sends keys to its objects while it tears them down, when they
    // cannot be cast.
    if (pageInputOf(event->type()) && target == WebBrowser1->view()->focusProxy())
        m_chrome->notePageInput(event->type());
    if (zoomByWheel(target, event))
        return true;
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    // As in any browser, Escape leaves the page's full screen.
    if (key->key() == Qt::Key_Escape && isFullScreen()) {
        WebBrowser1->page()->triggerAction(QWebEnginePage::ExitFullScreen);
        return true;
    }
    const KeyAction action = gameKeyAction(key->key(), key->modifiers(), Started);
    switch (action) {
    case KeyAction::Drop:
        return true;
    case KeyAction::Refresh:
        RefreshGame();
        return true;
    case KeyAction::HideOrShow:
        HideToTray();
        return true;
    case KeyAction::ZoomIn:
    case KeyAction::ZoomOut:
    case KeyAction::ZoomReset:
    case KeyAction::Screenshot:
        // The game window's own commands; in a popup's window the keys are that page's.
        if (QGuiApplication::focusWindow() != windowHandle())
            break;
        (action == KeyAction::ZoomIn      ? N10
         : action == KeyAction::ZoomOut   ? N11
         : action == KeyAction::ZoomReset ? N12
                                          : N13)
            ->trigger();
        return true;
    case KeyAction::Pass:
        break;
    }
    return false;
}

// Ctrl with the wheel over the page zooms it in steps; the page never sees
// that turn, nor does the engine, which would zoom in steps of its own.
bool TForm2::zoomByWheel(QObject *target, QEvent *event)
{
    if (event->type() != QEvent::Wheel || target != WebBrowser1->view()->focusProxy())
        return false;
    auto *wheel = static_cast<QWheelEvent *>(event);
    if (!(wheel->modifiers() & Qt::ControlModifier))
        return false;
    const int steps = m_wheelZoom.turn(wheel->angleDelta().y());
    if (steps > 0)
        N10->trigger();
    else if (steps < 0)
        N11->trigger();
    return true;
}

void TForm2::RefreshGame()
{
    // Over the failure page, F5 is its button: the failed request goes again as it was.
    if (WebBrowser1->showsFailure()) {
        WebBrowser1->tryFailedLoadAgain();
        return;
    }
    const QString address
        = addressToRefresh(WebBrowser1->LocationURL(), WebBrowser1->page()->requestedUrl().toString());
    if (address.isEmpty() || !refreshesAddress(address))
        return;
    // The engine's copies in memory outlive the clean; without a fresh load the
    // player would go on seeing the old game until the program restarts.
    WebBrowser1->navigateOrRevive(address, std::exchange(m_cacheCleaned, false));
}

void TForm2::HideToTray()
{
    m_tray->hideOrShow();
}

void TForm2::RestoreFromTray()
{
    m_tray->RestoreFromTray();
}

void TForm2::showZoom(int percent)
{
    N9->setText(QStringLiteral("%1 %2%").arg(m_zoomCaption).arg(percent));
}

void TForm2::showMuted(bool muted)
{
    N8->setChecked(muted);
    // The tray icon shows while the game is hidden, silent by the boss key:
    // whether it comes back silent is the player's mute.
    TrayIcon1->setToolTip(muted ? QStringLiteral("Veldmoor（已静音）") : QStringLiteral("Veldmoor"));
}

bool TForm2::confirmExit()
{
    // The close button and the system's close request ask the player first,
    // except where the partner wants the game to end at once.
    if (!m_rules.asksBeforeExit)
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
    if (confirmExit())
        ExitGame();
}

void TForm2::DeleteIECache()
{
    const int removed = ::DeleteIECache(WebBrowser1->page()->profile());
    m_cacheCleaned = true;
    // The player sees the clean done where the game menu was.
    m_chrome->notice()->popUp(removed > 0
                                  ? QStringLiteral("缓存已清理：删除了 %1 个缓存文件，登录信息保留").arg(removed)
                                  : QStringLiteral("缓存已清理：没有要删除的缓存文件"));
}
