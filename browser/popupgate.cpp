// Which windows a page may open.
#include "browser/popupgate.h"

#include "browser/popupwindow.h"

#include <QDebug>
#include <QString>
#include <utility>

namespace {

// The popups the program keeps open at once.
constexpr int kMostPopups = 4;

} // namespace

bool PopupGate::mayOpen(bool userInitiated, bool programScriptRuns, const QString &opener)
{
    if (!userInitiated && !programScriptRuns) {
        // Once a document: a page may try in a loop.
        if (!std::exchange(m_refusalSaid, true))
            qWarning("Popups refused to %s: opened without the player's click", qPrintable(opener));
        return false;
    }
    if (PopupWindow::openCount() >= kMostPopups) {
        qWarning("Popup refused to %s: %d popups are open", qPrintable(opener), kMostPopups);
        return false;
    }
    return true;
}
