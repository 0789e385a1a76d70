#pragma once

#include <QWidget>

class QWebEnginePage;

// A window that a page opened with window.open: its own top-level window
// around the browser that shows the new page, closed when the page closes it.
class PopupWindow : public QWidget
{
public:
    PopupWindow(QWidget *opener, QWidget *browser, QWebEnginePage *page);
};
