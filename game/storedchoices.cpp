#include "game/storedchoices.h"

#include "game/zoomsteps.h"

#include <algorithm>

namespace {

const QString kMuted = QStringLiteral("muted");
const QString kZoom = QStringLiteral("zoom");

void forget(StoredChoices &choices, const QString &site)
{
    choices.zoomBySite.removeIf([&site](const auto &entry) { return entry.first == site; });
}

} // namespace

QStringList choiceLines(const StoredChoices &choices)
{
    QStringList lines;
    if (choices.muted)
        lines << kMuted;
    for (const auto &[site, percent] : choices.zoomBySite)
        lines << QStringLiteral("%1 %2 %3").arg(kZoom, site).arg(percent);
    return lines;
}

StoredChoices parseChoices(const QStringList &lines)
{
    StoredChoices choices;
    for (const QString &line : lines) {
        const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words == QStringList{kMuted}) {
            choices.muted = true;
            continue;
        }
        bool number = false;
        const int percent = words.size() == 3 && words[0] == kZoom ? words[2].toInt(&number) : 0;
        if (number && isZoomStep(percent))
            choices = withZoom(std::move(choices), words[1], percent);
    }
    return choices;
}

int zoomAt(const StoredChoices &choices, const QString &site)
{
    const auto entry = std::find_if(choices.zoomBySite.begin(), choices.zoomBySite.end(),
                                    [&site](const auto &kept) { return kept.first == site; });
    return entry == choices.zoomBySite.end() ? kActualSize : entry->second;
}

StoredChoices withZoom(StoredChoices choices, const QString &site, int percent)
{
    forget(choices, site);
    if (percent != kActualSize)
        choices.zoomBySite.append({site, percent});
    if (choices.zoomBySite.size() > kMostZoomedSites)
        choices.zoomBySite.remove(0, choices.zoomBySite.size() - kMostZoomedSites);
    return choices;
}
