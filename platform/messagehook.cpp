// The application's message hook, shared by both windows.
#include "platform/messagehook.h"

#include <QCoreApplication>
#include <QPointer>

namespace {
QPointer<QObject> installedHook;
}

void installMessageHook(QObject *hook)
{
    if (installedHook == hook)
        return;
    if (installedHook)
        QCoreApplication::instance()->removeEventFilter(installedHook);
    installedHook = hook;
    if (hook)
        QCoreApplication::instance()->installEventFilter(hook);
}

QObject *installedMessageHook()
{
    return installedHook;
}
