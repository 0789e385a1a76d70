// The bar under a page that tells the player what the page was refused.
#pragma once

#include <QFrame>
#include <QUrl>

class QLabel;
class QPushButton;
class QTimer;

// A line across the foot of a browser control, in the program's dark look:
// what was refused with the address's host, and a button that does it for
// the player as if the page had been let. It goes on its own after a few
// seconds, or once the button is used. What is at no web address (a blank
// window or a file the page makes itself) is named, with nothing to do.
class PageBar : public QFrame
{
    Q_OBJECT
public:
    PageBar(QWidget *browser, const QString &refused, const QString &button);

    void offer(const QUrl &url);
    void fitToBrowser();

    static constexpr int ShownMs = 10000;
    static constexpr int Height = 30;

signals:
    void asked(const QUrl &url);

private:
    QString m_refused;
    QLabel *m_text;
    QPushButton *m_button;
    QTimer *m_timer;
    QUrl m_url;
};
