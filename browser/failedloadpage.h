// The program's own page over a window whose page found no server.
#pragma once

#include <QDeadlineTimer>
#include <QTimer>
#include <QWidget>

class QLabel;
class QPushButton;

// Covers the browser control while its page cannot be loaded: what failed,
// when the next try is, and a button to try at once. Dark with light text,
// like the windows around it.
class FailedLoadPage : public QWidget
{
    Q_OBJECT
public:
    explicit FailedLoadPage(QWidget *browser);

    // Shows `sentence` and counts down to the next try, `delayMs` from now.
    void showWaiting(const QString &sentence, int delayMs);
    // A try is under way.
    void showTrying();

signals:
    void retryClicked();

private:
    void updateCountdown();

    QLabel *m_sentence;
    QLabel *m_next;
    QPushButton *m_retry;
    QTimer m_tick;
    QDeadlineTimer m_due;
};
