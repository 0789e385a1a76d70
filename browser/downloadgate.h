// Which downloads go ahead: those the player's click started, and those the program asks for again for the player.
#pragma once

#include <QList>
#include <QStringList>
#include <QUrl>
#include <optional>
#include <utility>

// The engine says nothing of a click when a download asks to start, and on
// Qt before 6.7 it cannot be asked for a download's page safely (one whose
// page has gone ends the program). Each frame's script hears of a click as
// the frame's navigation starts (the frame's own record of the player's
// recent click, which no page script can set) and reports the navigation's
// address: a download of that address is the page's, started by the click or
// not. The engine names a download by the last address it reached,
// so one its server redirected is not known here. Each counts once, and
// goes when a document comes from its address instead; only the last few
// are kept.
class DownloadGate
{
public:
    // A navigation of one of the page's frames to `url` starts, on the
    // player's click or not (a download by a link's attribute among them).
    void navigates(const QUrl &url, bool clicked);
    // A navigation to `url` brought a document: it was no download.
    void documentArrived(const QUrl &url);

    enum class Claim { NotOurs, Clicked, NoClick };
    // A download of `url` asks to start: whether one of the page's frames
    // went there, and on the player's click.
    Claim claim(const QUrl &url);

    // The program asks the engine for `url` again, for the player.
    void programAsks(const QUrl &url);
    // Whether a request of `url` that no document started is the program's.
    bool takeProgramRequest(const QUrl &url);

    static constexpr int Remembered = 8;

private:
    QStringList m_clicked;
    QStringList m_unclicked;
    QStringList m_asked;
};

// The downloads the program asks the engine for again, once the player has
// chosen where each goes: the engine's first request cannot wait for the
// player's answer. Kept by the profile, as a window may close before its
// download's request comes back. Each goes once; only the last few are kept.
class ProgramDownloads
{
public:
    // The program asks for `url` again, to be saved at `path`.
    void expect(const QUrl &url, const QString &path);
    // A download of `url` asks to start: where the player chose to save it,
    // if the program asked for it.
    std::optional<QString> take(const QUrl &url);

private:
    // Addresses and the paths the player chose for them.
    QList<std::pair<QString, QString>> m_expected;
};
