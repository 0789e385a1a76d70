// The game page's zoom and sound as the player chose them, kept between runs.
#pragma once

#include "game/storedchoices.h"
#include "game/zoomsteps.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class WebBrowser;

// Applies the player's zoom to the game page and their mute to it and to
// every popup it opens (and theirs), and keeps both in the profile's folder:
// the mute for every game, the zoom for the site of the game's address, so
// that another game server of that site starts at the player's level. The
// boss key's silence comes on top and is never kept.
class PageChoices : public QObject
{
    Q_OBJECT
public:
    PageChoices(WebBrowser *game, QObject *parent);

    // The game starts at `address`: its site's level applies from its first page.
    void startAt(const QString &address);
    int zoomPercent() const { return m_zoom; }
    void setZoom(int percent);

    bool muted() const { return m_choices.muted; }
    void setMuted(bool muted);
    // Silent while out of sight, whatever the player chose.
    void setSilenced(bool silenced);

signals:
    void zoomChanged(int percent);
    void mutedChanged(bool muted);

private:
    void follow(WebBrowser *popup);
    void applyZoom();
    void applySound();
    void keep();

    WebBrowser *m_game;
    QList<QPointer<WebBrowser>> m_popups;
    QString m_file;
    StoredChoices m_choices;
    QString m_site; // empty before the start, or for an address without one
    int m_zoom = kActualSize;
    bool m_silenced = false;
};
