#include "browser/popupwindow.h"

#include "browser/browserpage.h"
#include "browser/openpopups.h"
#include "browser/pagedialogs.h"

#include <QCloseEvent>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <algorithm>

namespace {

constexpr QSize kDefaultSize(1024, 768);

} // namespace

QRect placePopup(const QRect &requested, const QRect &available)
{
    const QSize size = (requested.isEmpty() ? kDefaultSize : requested.size()).boundedTo(available.size());
    QRect placed(QPoint(), size);
    if (requested.isEmpty()) {
        placed.moveCenter(available.center());
        return placed;
    }
    placed.moveTopLeft(requested.topLeft());
    placed.moveLeft(std::clamp(placed.left(), available.left(), available.right() - size.width() + 1));
    placed.moveTop(std::clamp(placed.top(), available.top(), available.bottom() - size.height() + 1));
    return placed;
}

PopupWindow::PopupWindow(QWidget *opener, QWidget *browser, BrowserPage *page, const QRect &requested, bool byProgram,
                         OpenPopups &open)
    : QWidget(opener, Qt::Window), m_page(page), m_open(open), m_requested(requested)
{
    m_open.opened(this, byProgram);
    // How the log names the window.
    setObjectName(QStringLiteral("popup window"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser);
    place(requested);
    connect(page, &QWebEnginePage::titleChanged, this, &QWidget::setWindowTitle);
    connect(page, &QWebEnginePage::windowCloseRequested, this, &QWidget::close);
    connect(page, &QWebEnginePage::geometryChangeRequested, this, [this](const QRect &geometry) {
        if (geometry.width() > 0 && geometry.height() > 0)
            place(m_requested = geometry);
    });
}

PopupWindow::~PopupWindow()
{
    m_open.closed(this);
}

// The window's frame counts as part of it: its page goes inside the area the
// frame leaves free.
void PopupWindow::place(const QRect &requested)
{
    const QScreen *screen = parentWidget() ? parentWidget()->screen() : this->screen();
    const QMargins frame(geometry().left() - frameGeometry().left(), geometry().top() - frameGeometry().top(),
                         frameGeometry().right() - geometry().right(), frameGeometry().bottom() - geometry().bottom());
    const QRect inside = placePopup(requested, screen->availableGeometry().marginsRemoved(frame));
    resize(inside.size());
    move(inside.topLeft() - QPoint(frame.left(), frame.top()));
}

// A page waiting in its dialog must get the answer before it goes: the window
// hides now and goes once the dialog is down.
void PopupWindow::closeEvent(QCloseEvent *event)
{
    if (!m_page->dialogs()->waiting()) {
        event->accept();
        return;
    }
    event->ignore();
    hide();
    m_page->dialogs()->dismiss([window = QPointer<PopupWindow>(this)] {
        if (window)
            window->deleteLater();
    });
}

// The window manager gives the frame its size once the window is shown.
void PopupWindow::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    if (!m_placedInFrame && frameGeometry() != geometry()) {
        m_placedInFrame = true;
        place(m_requested);
    }
}
