#pragma once

#include <QUrl>
#include <optional>
#include <vector>

// The frame script announces a page's own navigations (and the program's
// answer to them) before the engine asks whether to start them. This matches
// the engine's question to the announcement of the same address (the fragment
// aside) and of the same level, top page or frame, so that a navigation raises
// its before-navigation event once: a frame's announcement never answers for
// the top page. It decides no trust: the engine asks again for what was
// announced. Announcements the engine never follows up expire after a few
// seconds.
class AnnouncedNavigations
{
public:
    static constexpr qint64 LifetimeMs = 5000;

    void announce(const QUrl &url, bool topLevel, bool cancelled, qint64 nowMs);
    // Whether the announced navigation of `url` (of the top page or of a
    // frame) may go ahead, taking its announcement; nothing when none is
    // waiting.
    std::optional<bool> take(const QUrl &url, bool topLevel, qint64 nowMs);

private:
    struct Announced {
        QUrl url;
        bool topLevel;
        bool cancelled;
        qint64 at;
    };
    std::vector<Announced> m_announced;
};
