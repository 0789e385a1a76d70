#include "browser/popupwindow.h"

#include <QVBoxLayout>
#include <QWebEnginePage>

PopupWindow::PopupWindow(QWidget *opener, QWidget *browser, QWebEnginePage *page) : QWidget(opener, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser);
    resize(1024, 768);
    connect(page, &QWebEnginePage::titleChanged, this, &QWidget::setWindowTitle);
    connect(page, &QWebEnginePage::windowCloseRequested, this, &QWidget::close);
    connect(page, &QWebEnginePage::geometryChangeRequested, this, [this](const QRect &geometry) {
        if (geometry.width() > 0 && geometry.height() > 0)
            resize(geometry.size());
    });
}
