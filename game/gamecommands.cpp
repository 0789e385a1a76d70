#include "game/gamecommands.h"

#include <QString>

KeyAction gameKeyAction(int key, Qt::KeyboardModifiers modifiers, bool started)
{
    if (key == Qt::Key_N && (modifiers & Qt::ControlModifier))
        return KeyAction::Drop;
    // Keys with Alt are system keys: they go on to the page untouched.
    if (modifiers & Qt::AltModifier)
        return KeyAction::Pass;
    if (key == Qt::Key_F5)
        return KeyAction::Refresh;
    if (modifiers & Qt::ControlModifier) {
        // Shift is how many keyboards type "+".
        if (key == Qt::Key_Equal || key == Qt::Key_Plus)
            return KeyAction::ZoomIn;
        if (key == Qt::Key_Minus)
            return KeyAction::ZoomOut;
        if (key == Qt::Key_0)
            return KeyAction::ZoomReset;
        if (key == Qt::Key_S && (modifiers & Qt::ShiftModifier))
            return KeyAction::Screenshot;
    }
    if (key == Qt::Key_F9 && started)
        return KeyAction::HideOrShow;
    return KeyAction::Pass;
}

HideShowStep hideShowStepFor(bool trayAvailable, bool windowVisible, bool windowMinimized)
{
    if (!windowVisible)
        return HideShowStep::RestoreFromTray;
    if (trayAvailable)
        return HideShowStep::HideToTray;
    return windowMinimized ? HideShowStep::RestoreMinimized : HideShowStep::Minimize;
}

bool refreshesAddress(const QString &address)
{
    return !address.contains(QLatin1String("about:blank"), Qt::CaseSensitive);
}

QString addressToRefresh(const QString &location, const QString &requested)
{
    return location.isEmpty() ? requested : location;
}
