#include "browser/pagedialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <algorithm>
#include <utility>

namespace {

constexpr int kDialogsInARow = 3;
// A page's message is shown as plain text, and no longer than this.
constexpr int kLongestMessage = 1000;

// The engine asks its question before a page is left through a confirm
// dialog with this text of its own.
QString leaveQuestion()
{
    return QCoreApplication::translate(
        "QWebEnginePage", "Are you sure you want to leave this page? Changes that you made may not be saved.");
}

// How wide a dialog is at least with a title `titleWidth` pixels wide in the
// title bar's face: room for the title bar's buttons and margins on the
// common desktops, and for a short message to read as one.
int dialogWidthForTitle(int titleWidth)
{
    constexpr int titleBarRoom = 160;
    constexpr int narrowest = 320;
    return std::max(narrowest, titleWidth + titleBarRoom);
}

// The window manager draws the title in a bold face beside its buttons; a
// message box sized to its text alone cuts a short page's title.
void makeRoomForTitle(QDialog *dialog)
{
    QFont bold = dialog->font();
    bold.setBold(true);
    const int width = dialogWidthForTitle(QFontMetrics(bold).horizontalAdvance(dialog->windowTitle()));
    // A message box sets its own fixed size from its layout as it shows.
    if (auto *grid = qobject_cast<QGridLayout *>(dialog->layout()))
        grid->addItem(new QSpacerItem(width, 0), grid->rowCount(), 0, 1, grid->columnCount());
    else
        dialog->setMinimumWidth(width);
}

} // namespace

int waitForAnswer(QDialog *dialog)
{
    dialog->setWindowModality(Qt::NonModal);
    QEventLoop loop;
    int result = QDialog::Rejected;
    QObject::connect(dialog, &QDialog::finished, &loop, [&](int answer) {
        result = answer;
        loop.quit();
    });
    QObject::connect(dialog, &QObject::destroyed, &loop, &QEventLoop::quit);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    // Also ends when the program quits, whose loops all end then.
    loop.exec();
    return result;
}

PageDialogs::PageDialogs(QWebEnginePage *page) : QObject(page), m_page(page) {}

QWidget *PageDialogs::pageWindow() const
{
    QWebEngineView *view = QWebEngineView::forPage(m_page);
    return view ? view->window() : nullptr;
}

bool PageDialogs::mayShow(const QUrl &origin)
{
    if (m_inRow == kDialogsInARow) {
        ++m_inRow;
        qWarning("Veldmoor: dialogs refused to %s until it loads a new page: three in a row",
                 qPrintable(origin.toDisplayString()));
    }
    if (m_inRow > kDialogsInARow)
        return false;
    if (m_inRow++ == 0)
        qApp->installEventFilter(this);
    return true;
}

void PageDialogs::startAfresh()
{
    if (m_inRow > 0)
        qApp->removeEventFilter(this);
    m_inRow = 0;
}

void PageDialogs::documentReplaced()
{
    startAfresh();
}

// A press or a key in the page's window, outside the page's dialogs, is the
// player doing something else.
bool PageDialogs::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress) {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && widget->window() == pageWindow())
            startAfresh();
    }
    return false;
}

int PageDialogs::show(QDialog *dialog, const QUrl &origin)
{
    dialog->setWindowTitle(origin.host().isEmpty() ? QStringLiteral("网页消息") : origin.host());
    makeRoomForTitle(dialog);
    // The page waits for the answer; the rest of its window does not.
    QPointer<QWebEngineView> view = QWebEngineView::forPage(m_page);
    if (view)
        view->setEnabled(false);
    m_open = dialog;
    QPointer<PageDialogs> self(this);
    const int answer = waitForAnswer(dialog);
    if (view)
        view->setEnabled(true);
    if (self) {
        m_open = nullptr;
        if (const std::function<void()> then = std::exchange(m_afterDialog, {}))
            then();
    }
    return answer;
}

void PageDialogs::dismiss(const std::function<void()> &then)
{
    m_afterDialog = then;
    if (m_open)
        m_open->reject();
}

// The dialogs live as long as their window at most: one the player closes
// takes its page and the dialog with it while the dialog waits.
void PageDialogs::alert(const QUrl &origin, const QString &message)
{
    if (!mayShow(origin))
        return;
    QPointer<QMessageBox> box
        = new QMessageBox(QMessageBox::NoIcon, QString(), message.left(kLongestMessage), QMessageBox::Ok, pageWindow());
    box->setTextFormat(Qt::PlainText);
    show(box, origin);
    delete box.data();
}

bool PageDialogs::confirm(const QUrl &origin, const QString &message)
{
    const bool leaving = message == leaveQuestion();
    // A page refused its dialogs cannot keep the player on it either.
    if (!mayShow(origin))
        return leaving;
    QPointer<QMessageBox> box = new QMessageBox(QMessageBox::NoIcon, QString(),
                                                leaving ? QStringLiteral("要离开此页面吗？您所做的更改可能不会保存。")
                                                        : message.left(kLongestMessage),
                                                QMessageBox::Ok | QMessageBox::Cancel, pageWindow());
    box->setTextFormat(Qt::PlainText);
    const bool ok = show(box, origin) == QMessageBox::Ok;
    delete box.data();
    return ok;
}

bool PageDialogs::prompt(const QUrl &origin, const QString &message, const QString &defaultValue, QString *result)
{
    if (!mayShow(origin))
        return false;
    QPointer<QInputDialog> input = new QInputDialog(pageWindow());
    input->setLabelText(message.left(kLongestMessage));
    if (auto *label = input->findChild<QLabel *>())
        label->setTextFormat(Qt::PlainText);
    input->setTextValue(defaultValue);
    const bool ok = show(input, origin) == QDialog::Accepted && input;
    if (ok)
        *result = input->textValue();
    delete input.data();
    return ok;
}
