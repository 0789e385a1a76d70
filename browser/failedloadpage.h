// The program's own page over a window whose page found no server.
#pragma once

#include <QDeadlineTimer>
#include <QTimer>
#include <QWidget>

class QLabel;
class QPushButton;

// Covers the browser control while its page cannot be loaded: what failed,
// when the next try is, and a button to try at once; for a form that the
// server may have had, no next try but a button to send it again. Dark with light text,
// like the windows around it.
class FailedLoadPage : public QWidget
{
    Q_OBJECT
public:
    explicit FailedLoadPage(QWidget *browser);

    // Shows `sentence` and counts down to the next try, `delayMs` from now.
    void showWaiting(const QString &sentence, int delayMs);
    // Shows `sentence` and waits for the player to send the form again.
    void showAsking(const QString &sentence);
    // A try is under way.
    void showTrying();

signals:
    void retryClicked();

private:
    void updateCountdown();
    void showOver(const QString &sentence, const QString &button);

    QLabel *m_sentence;
    QLabel *m_next;
    QPushButton *m_retry;
    QTimer m_tick;
    QDeadlineTimer m_due;
};
