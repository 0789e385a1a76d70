#pragma once

#include <QWidget>

class BrowserPage;
class OpenPopups;

// Where a popup's page goes: the size asked for (a default one when none
// was), no larger than the screen's free area, at the place asked for moved
// as little as needed to lie wholly inside that area, or in its middle when
// no place was asked for.
QRect placePopup(const QRect &requested, const QRect &available);

// A window that a page opened with window.open: its own top-level window
// around the browser that shows the new page, closed when the page closes it.
// It stays wholly on its screen, wherever the page asks to move it.
class PopupWindow : public QWidget
{
public:
    // `byProgram`: the program opened it through the page, for the player.
    // It is one of `open` while it exists.
    PopupWindow(QWidget *opener, QWidget *browser, BrowserPage *page, const QRect &requested, bool byProgram,
                OpenPopups &open);
    ~PopupWindow() override;

protected:
    void moveEvent(QMoveEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void place(const QRect &requested);

    BrowserPage *m_page;
    OpenPopups &m_open;
    QRect m_requested;
    bool m_placedInFrame = false;
};
