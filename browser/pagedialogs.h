#pragma once

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <functional>

class QUrl;
class QWebEnginePage;

// Waits for the player's answer to a dialog without holding the rest of the
// program: the windows' own buttons, hotkeys and tray icon keep working
// while it is up. Gives the dialog's result, or QDialog::Rejected when the
// program ends first or the dialog goes with its window (which the player
// may close meanwhile).
int waitForAnswer(QDialog *dialog);

// The script dialogs of one page: alert, confirm, prompt and the question
// before the page is left. Each blocks its page only; after three in a row
// the page gets no more until the player does anything in its window or the
// page loads a new document, so no page keeps the player answering it.
class PageDialogs : public QObject
{
public:
    explicit PageDialogs(QWebEnginePage *page);

    void alert(const QUrl &origin, const QString &message);
    bool confirm(const QUrl &origin, const QString &message);
    bool prompt(const QUrl &origin, const QString &message, const QString &defaultValue, QString *result);
    // The page now shows a new document: it starts afresh.
    void documentReplaced();

    // Whether a dialog waits for the player.
    bool waiting() const { return m_open != nullptr; }
    // Takes the waiting dialog down; `then` runs once the page has had its
    // answer, past the dialog's wait (where the page may go).
    void dismiss(const std::function<void()> &then);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool mayShow(const QUrl &origin);
    int show(QDialog *dialog, const QUrl &origin);
    QWidget *pageWindow() const;
    void startAfresh();

    QWebEnginePage *m_page;
    int m_inRow = 0;
    QPointer<QDialog> m_open;
    std::function<void()> m_afterDialog;
};
