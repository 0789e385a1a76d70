// The bar that offers the player a window a page asked for without the player's click.
#pragma once

#include <QFrame>
#include <QUrl>

class QLabel;
class QPushButton;
class QTimer;

// A line across the foot of a browser control, in the program's dark look:
// "已阻止弹出窗口" with the address's host, and a button "打开" that opens the
// window for the player as if the page had. It goes on its own after a few
// seconds, or once the button is used. Windows at no web address (a blank
// one the page writes itself) are named, with nothing to open.
class PopupBar : public QFrame
{
    Q_OBJECT
public:
    explicit PopupBar(QWidget *browser);

    void offer(const QUrl &url);
    void fitToBrowser();

    static constexpr int ShownMs = 10000;
    static constexpr int Height = 30;

signals:
    void openAsked(const QUrl &url);

private:
    QLabel *m_text;
    QPushButton *m_open;
    QTimer *m_timer;
    QUrl m_url;
};
