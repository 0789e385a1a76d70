// The game window's title bar, its drag, its border resize, the page's full screen and the title-bar refresh throttle.
#include "game/gamechrome.h"

#include "controls/MyImage.h"
#include "controls/artwork.h"
#include "controls/skinparts.h"
#include "game/framehittest.h"
#include "game/gamecommands.h"
#include "game/gamenotice.h"
#include "game/gamewindowsize.h"
#include "platform/windowsystem.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPointer>
#include <QWebEngineFullScreenRequest>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWindow>
#include <algorithm>
#include <chrono>

namespace {

std::uint32_t tickCount()
{
    using namespace std::chrono;
    return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

Qt::CursorShape cursorOf(FrameHit hit)
{
    switch (hit) {
    case FrameHit::Left:
    case FrameHit::Right:
        return Qt::SizeHorCursor;
    case FrameHit::Top:
    case FrameHit::Bottom:
        return Qt::SizeVerCursor;
    case FrameHit::TopLeft:
    case FrameHit::BottomRight:
        return Qt::SizeFDiagCursor;
    case FrameHit::TopRight:
    case FrameHit::BottomLeft:
        return Qt::SizeBDiagCursor;
    case FrameHit::Caption:
    case FrameHit::None:
        break;
    }
    return Qt::ArrowCursor;
}

bool isMouse(const QEvent *event)
{
    return event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick
           || event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonRelease;
}

TGraphicControl1 *titleButton(QWidget *strip, const char *name, int left)
{
    return makeSkinButton(strip, QStringLiteral(":/game/") + QLatin1String(name),
                          QRect(left, 0, kTitleBarHeight, kTitleBarHeight));
}

} // namespace

int titleRoom(int barWidth)
{
    return std::max(kTitleMinimumWidth, barWidth - kBarRightMargin - kButtonStripWidth - kTitleGap - kTitleLeft);
}

TitleBarParts buildTitleBar(QWidget *bar)
{
    TitleBarParts parts;
    // The picture runs under the whole bar, the margin right of the buttons
    // and the logo panel included: they lie over it and show it through.
    auto *grid = new QGridLayout(bar);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->setColumnStretch(0, 1);
    grid->setColumnMinimumWidth(2, kBarRightMargin);
    parts.picture = new QLabel(bar);
    parts.picture->setPixmap(loadArtwork(QStringLiteral(":/game/titlebar.png")));
    parts.picture->setScaledContents(true);
    parts.picture->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    grid->addWidget(parts.picture, 0, 0, 1, 3);
    parts.buttonStrip = new QWidget(bar);
    parts.buttonStrip->setFixedSize(kButtonStripWidth, kTitleBarHeight);
    grid->addWidget(parts.buttonStrip, 0, 1);

    parts.menu = titleButton(parts.buttonStrip, "menu", 0);
    parts.minimise = titleButton(parts.buttonStrip, "minimise", 31);
    parts.maximise = titleButton(parts.buttonStrip, "maximise", 62);
    parts.restore = titleButton(parts.buttonStrip, "restore", 62);
    parts.close = titleButton(parts.buttonStrip, "close", 93);

    // The logo panel lies over the left end of the picture and does not drag.
    parts.logoPanel = new QWidget(bar);
    parts.logoPanel->setGeometry(0, 0, kLogoPanelWidth, kTitleBarHeight);
    parts.logoPanel->raise();
    parts.logo = new QLabel(parts.logoPanel);
    parts.logo->setPixmap(loadArtwork(QStringLiteral(":/game/logo.png")));
    parts.logo->setGeometry(0, 0, 146, kTitleBarHeight);
    parts.title = new QLabel(QStringLiteral("   "), parts.logoPanel);
    // The page's title, shown as written: a title is no markup of ours.
    parts.title->setTextFormat(Qt::PlainText);
    parts.title->setGeometry(kTitleLeft, 8, kTitleMinimumWidth, 14);
    parts.title->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette title = parts.title->palette();
    title.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::ToolTipBase));
    parts.title->setPalette(title);
    return parts;
}

GameChrome::GameChrome(QWidget *window, QWidget *titleBar, const TitleBarParts &parts, const GameWindowSize &size)
    : QObject(window), m_window(window), m_titleBar(titleBar), m_picture(parts.picture), m_logoPanel(parts.logoPanel),
      m_title(parts.title), m_fullTitle(parts.title->text()), m_size(size), m_notice(new GameNotice(window))
{
    // The frame shows the resize cursors.
    m_window->setMouseTracking(true);
    m_window->installEventFilter(this);
    m_titleBar->installEventFilter(this);
    m_picture->installEventFilter(this);
    m_logoPanel->installEventFilter(this);
}

void GameChrome::showTitle(const QString &title)
{
    m_fullTitle = title;
    fitTitle();
}

void GameChrome::fitTitle()
{
    const int room = titleRoom(m_titleBar->width());
    const QFontMetrics metrics = m_title->fontMetrics();
    const QString shown = metrics.elidedText(m_fullTitle, Qt::ElideRight, room);
    m_title->setText(shown);
    // A cut title takes all the room; a whole one only what it needs, at
    // least as designed: the bar right of it still drags.
    const int width
        = shown == m_fullTitle ? std::clamp(metrics.horizontalAdvance(shown), kTitleMinimumWidth, room) : room;
    m_title->resize(width, m_title->height());
    m_logoPanel->resize(std::max(kLogoPanelWidth, kTitleLeft + width), m_logoPanel->height());
}

void GameChrome::followFullScreen(QWebEnginePage *page)
{
    page->settings()->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, true);
    connect(page, &QWebEnginePage::fullScreenRequested, this, &GameChrome::handleFullScreenRequest);
}

bool GameChrome::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        frameMouse(event);
        return false;
    }
    if (watched == m_titleBar) {
        TitleBarWndProc(event);
        if (event->type() == QEvent::Resize)
            fitTitle();
    }
    // The logo panel and its contents keep their presses: Qt would hand them
    // on to the title bar, which would drag.
    if (watched == m_logoPanel)
        return isMouse(event);
    if (watched != m_titleBar && watched != m_picture)
        return false;
    return titleBarMouse(event);
}

void GameChrome::TitleBarWndProc(QEvent *event)
{
    if (event->type() != QEvent::Paint)
        return;
    const std::uint32_t now = tickCount();
    if (!titleBarRefreshDue(now, m_lastRefresh))
        return;
    m_lastRefresh = now;
    ++m_refreshes;
    // Painting again from inside a paint is not allowed: the refresh follows at once.
    QMetaObject::invokeMethod(
        m_titleBar,
        [bar = QPointer<QWidget>(m_titleBar)] {
            if (bar)
                bar->repaint();
        },
        Qt::QueuedConnection);
}

bool GameChrome::titleBarMouse(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        m_dragArmed = false;
        if (mouse->button() == Qt::LeftButton && !m_size.Maximized())
            armDrag(mouse->globalPosition().toPoint());
        break;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (m_dragArmed && (mouse->buttons() & Qt::LeftButton))
            m_window->move(mouse->globalPosition().toPoint() - m_dragStart);
        break;
    }
    case QEvent::MouseButtonRelease:
        m_dragArmed = false;
        break;
    case QEvent::MouseButtonDblClick:
        m_dragArmed = false;
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            emit sizeToggleRequested();
        break;
    default:
        return false;
    }
    // The title bar keeps its mouse events: handed on from the picture to
    // the bar they would be handled twice, and the double-click only comes to
    // a widget that took the press.
    return true;
}

// What reaches the window itself is the frame's: the children keep their own.
// A double-click counts as a press there, as a widget's own handler treats it.
void GameChrome::frameMouse(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return;
        const QPoint at = mouse->globalPosition().toPoint();
        const FrameHit hit = hitTestFrame(at.x(), at.y(), m_window->frameGeometry(), m_size.Maximized());
        if (hit == FrameHit::Caption)
            armDrag(at);
        else if (const Qt::Edges edges = edgesOf(hit))
            m_window->windowHandle()->startSystemResize(edges);
        return;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint at = mouse->globalPosition().toPoint();
        if (m_dragArmed && (mouse->buttons() & Qt::LeftButton)) {
            m_window->move(at - m_dragStart);
            return;
        }
        m_window->setCursor(cursorOf(hitTestFrame(at.x(), at.y(), m_window->frameGeometry(), m_size.Maximized())));
        return;
    }
    case QEvent::MouseButtonRelease:
        m_dragArmed = false;
        return;
    default:
        return;
    }
}

// It moves itself: after a system move X11 need not hand the release back, and the bar
// needs its presses for the double-click. A compositor follows only a system move: there it takes the drag.
void GameChrome::armDrag(const QPoint &pointer)
{
    m_dragStart = pointer - m_window->pos();
    m_dragArmed = !compositorMovesWindows(QGuiApplication::platformName(), inWaylandSession());
    if (!m_dragArmed)
        m_window->windowHandle()->startSystemMove();
}

void GameChrome::handleFullScreenRequest(QWebEngineFullScreenRequest request)
{
    if (!m_fullScreenGate.grants(request.toggleOn(), m_window->isFullScreen())) {
        // Refused as the engine refuses: the page stays as it is.
        request.reject();
        return;
    }
    request.accept();
    if (request.toggleOn() == m_window->isFullScreen())
        return;
    if (request.toggleOn()) {
        m_geometryBeforeFullScreen = m_window->geometry();
        m_titleBar->hide();
        m_window->layout()->setContentsMargins(0, 0, 0, 0);
        m_window->showFullScreen();
        m_notice->popUp(QStringLiteral("按 Esc 键退出全屏"));
    } else {
        m_notice->hide();
        m_titleBar->show();
        m_window->layout()->setContentsMargins(GameWindowSize::frameMargins());
        m_window->showNormal();
        m_window->setGeometry(m_geometryBeforeFullScreen);
    }
}
