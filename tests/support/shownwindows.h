#pragma once

#include <QApplication>
#include <QList>
#include <QWidget>

// The program's top-level windows of type T now on screen.
template<class T> QList<T *> ShownWindows()
{
    QList<T *> shown;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *window = dynamic_cast<T *>(widget); window && widget->isVisible())
            shown << window;
    return shown;
}
