// Which of a page's downloads the player's click started.
#pragma once

#include <QStringList>
#include <QUrl>

// The engine says nothing of a click when a download asks to start. Each
// frame's script hears of one as the frame's navigation starts (the frame's
// own record of the player's recent click, which no page script can set) and
// reports the navigation's address: a download of that address was started
// by the click. The engine names a download by the last address it reached,
// so one its server redirected is not known here. One the program starts for
// the player counts the same. Each counts once and goes when a document
// comes from its address instead; only the last few are kept.
class DownloadGate
{
public:
    // A navigation of one of the page's frames to `url` starts on the
    // player's click (a download by a link's attribute among them).
    void clicked(const QUrl &url);
    // The program downloads `url` for the player.
    void programDownloads(const QUrl &url);
    // Whether the program's download of `url` is on its way.
    bool programDownloading(const QUrl &url) const;
    // A navigation to `url` brought a document: it was no download.
    void documentArrived(const QUrl &url);

    // A download of `url` asks to start: whether the player's click started it.
    bool takeClick(const QUrl &url);

    static constexpr int Remembered = 8;

private:
    QStringList m_clicked;
    QStringList m_program;
};
