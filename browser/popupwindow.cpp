#include "browser/popupwindow.h"

#include "browser/webbrowser.h"

#include <QVBoxLayout>
#include <QWebEnginePage>

PopupWindow::PopupWindow(QWidget *opener) : QWidget(opener, Qt::Window), m_browser(new WebBrowser(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    resize(1024, 768);
    connect(m_browser, &WebBrowser::TitleChange, this, &QWidget::setWindowTitle);
    connect(m_browser->page(), &QWebEnginePage::windowCloseRequested, this, &QWidget::close);
    connect(m_browser->page(), &QWebEnginePage::geometryChangeRequested, this, [this](const QRect &geometry) {
        if (geometry.width() > 0 && geometry.height() > 0)
            resize(geometry.size());
    });
}
