#pragma once

#include <QWidget>

class WebBrowser;

// A window that a page opened with window.open: its own top-level window with
// a browser on the same profile, closed when the page closes it.
class PopupWindow : public QWidget
{
public:
    explicit PopupWindow(QWidget *opener);
    WebBrowser *browser() const { return m_browser; }

private:
    WebBrowser *m_browser;
};
