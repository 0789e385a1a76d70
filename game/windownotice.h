// Short notices over the top of the game window: how to leave full screen, where a screenshot went.
#pragma once

#include <QLabel>
#include <QTimer>

// Lies over the top centre of its window for a while after each popUp. It
// takes neither the keyboard nor the pointer: the game keeps both.
class WindowNotice : public QLabel
{
    Q_OBJECT
public:
    explicit WindowNotice(QWidget *window);

    void popUp(const QString &text, int forMs);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeAtTop();

    QTimer m_lifetime;
};
