// Which windows a page may open.
#pragma once

#include <QString>
#include <QUrl>

// What becomes of a window a page asks for.
enum class PopupVerdict {
    Open,
    OpenProgramWindow,
    ProgramWindowInPlaceOfOldest, // the oldest window the program opened gives way
    RefuseNoClick,
    RefuseTooMany,
};

// A page opens windows on the player's click, a few at once. A window the
// program itself opens through the page (a quick link, on the player's click
// on the program's button) always opens: when the page's windows fill the
// limit, in place of the oldest of the program's windows, if one is open.
PopupVerdict popupVerdict(bool userInitiated, bool programAsked, int popupsOpen, bool programWindowOpen);

// The limit on popups open at once.
inline constexpr int kMostPopups = 4;

// Windows a page asks for, and those the program opens through the page.
class PopupGate
{
public:
    // The program's script is about to open `url` from the page.
    void programOpens(const QUrl &url, qint64 nowMs);
    // The page at `opener` asks for a window at `url`, while `popupsOpen`
    // popups are open, one the program opened among them when
    // `programWindowOpen`.
    PopupVerdict ask(bool userInitiated, const QUrl &url, const QString &opener, qint64 nowMs, int popupsOpen,
                     bool programWindowOpen);
    // A new document in the page.
    void documentReplaced() { m_refusalSaid = false; }

    // How long the program's script has to open its window.
    static constexpr qint64 ProgramWindowMs = 5000;

private:
    bool takeProgramWindow(const QUrl &url, qint64 nowMs);

    QString m_programUrl;
    qint64 m_programAt = 0;
    bool m_refusalSaid = false;
};
