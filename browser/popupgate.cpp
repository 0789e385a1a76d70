// Which windows a page may open.
#include "browser/popupgate.h"

#include "browser/addresspolicy.h"
#include "platform/programlog.h"

#include <QDebug>
#include <utility>

PopupVerdict popupVerdict(bool userInitiated, bool programAsked, int popupsOpen, bool programWindowOpen)
{
    if (programAsked)
        return popupsOpen >= kMostPopups && programWindowOpen ? PopupVerdict::ProgramWindowInPlaceOfOldest
                                                              : PopupVerdict::OpenProgramWindow;
    if (!userInitiated)
        return PopupVerdict::RefuseNoClick;
    return popupsOpen >= kMostPopups ? PopupVerdict::RefuseTooMany : PopupVerdict::Open;
}

void PopupGate::programOpens(const QUrl &url, qint64 nowMs)
{
    m_programUrl = comparableAddress(url);
    m_programAt = nowMs;
}

bool PopupGate::takeProgramWindow(const QUrl &url, qint64 nowMs)
{
    if (m_programUrl.isEmpty() || nowMs - m_programAt > ProgramWindowMs || comparableAddress(url) != m_programUrl)
        return false;
    m_programUrl.clear();
    return true;
}

PopupVerdict PopupGate::ask(bool userInitiated, const QUrl &url, const QString &opener, qint64 nowMs, int popupsOpen,
                            bool programWindowOpen)
{
    const bool programAsked = takeProgramWindow(url, nowMs);
    const PopupVerdict verdict = popupVerdict(userInitiated, programAsked, popupsOpen, programWindowOpen);
    switch (verdict) {
    case PopupVerdict::RefuseNoClick:
        // Once a document: a page may try in a loop.
        if (!std::exchange(m_refusalSaid, true))
            qWarning().noquote() << QStringLiteral("Veldmoor: popups refused to %1: opened without the player's click.")
                                        .arg(addressForLog(opener));
        break;
    case PopupVerdict::RefuseTooMany:
        qWarning().noquote() << QStringLiteral("Veldmoor: a popup refused to %1: %2 popups are open.")
                                    .arg(addressForLog(opener))
                                    .arg(kMostPopups);
        break;
    case PopupVerdict::Open:
    case PopupVerdict::OpenProgramWindow:
    case PopupVerdict::ProgramWindowInPlaceOfOldest:
        break;
    }
    return verdict;
}
