// Matching the frame script's navigation announcements to the engine's navigations.
#include "browser/announcednavigations.h"

namespace {

bool sameAddress(const QUrl &a, const QUrl &b)
{
    return a.adjusted(QUrl::RemoveFragment).toString(QUrl::FullyEncoded)
           == b.adjusted(QUrl::RemoveFragment).toString(QUrl::FullyEncoded);
}

} // namespace

void AnnouncedNavigations::announce(const QUrl &url, bool topLevel, bool cancelled, qint64 nowMs)
{
    if (url.isValid() && !url.isEmpty())
        m_announced.push_back({url, topLevel, cancelled, nowMs});
}

std::optional<bool> AnnouncedNavigations::take(const QUrl &url, bool topLevel, qint64 nowMs)
{
    std::erase_if(m_announced, [nowMs](const Announced &a) { return nowMs - a.at > LifetimeMs; });
    for (auto it = m_announced.begin(); it != m_announced.end(); ++it) {
        if (it->topLevel == topLevel && sameAddress(it->url, url)) {
            const bool cancelled = it->cancelled;
            m_announced.erase(it);
            return !cancelled;
        }
    }
    return std::nullopt;
}
