// The player's choices for the game page that outlive a run: the sound, and the zoom of each site.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

// How many sites keep a zoom level of their own; the one changed longest ago goes first.
inline constexpr int kMostZoomedSites = 300;

struct StoredChoices {
    bool muted = false;
    // Sites (registrable domains) with a level other than actual size, the latest change last.
    QList<std::pair<QString, int>> zoomBySite;

    bool operator==(const StoredChoices &) const = default;
};

// The choices written as lines, "muted" and "zoom SITE PERCENT", and read
// back; a line that is no choice, or a level that is no zoom step, counts for nothing.
QStringList choiceLines(const StoredChoices &choices);
StoredChoices parseChoices(const QStringList &lines);

// The level the player left `site` at, actual size where they left none.
int zoomAt(const StoredChoices &choices, const QString &site);
// `choices` with `site` at `percent`, noted as the latest change.
StoredChoices withZoom(StoredChoices choices, const QString &site, int percent);
