// Which downloads go ahead: those the player's click started, and those the program asks for again for the player.
#include "browser/downloadgate.h"

#include "browser/addresspolicy.h"

namespace {

// Only the last few are kept: a page asking over and over holds no more.
template<typename List, typename Item> void keepLast(List &list, Item item)
{
    list.append(std::move(item));
    while (list.size() > DownloadGate::Remembered)
        list.removeFirst();
}

} // namespace

void DownloadGate::navigates(const QUrl &url, bool clicked)
{
    keepLast(clicked ? m_clicked : m_unclicked, comparableAddress(url));
}

void DownloadGate::documentArrived(const QUrl &url)
{
    const QString address = comparableAddress(url);
    m_clicked.removeAll(address);
    m_unclicked.removeAll(address);
}

DownloadGate::Claim DownloadGate::claim(const QUrl &url)
{
    const QString address = comparableAddress(url);
    if (m_clicked.removeOne(address)) {
        m_unclicked.removeAll(address);
        return Claim::Clicked;
    }
    return m_unclicked.removeOne(address) ? Claim::NoClick : Claim::NotOurs;
}

void DownloadGate::programAsks(const QUrl &url)
{
    keepLast(m_asked, comparableAddress(url));
}

bool DownloadGate::takeProgramRequest(const QUrl &url)
{
    return m_asked.removeOne(comparableAddress(url));
}

void ProgramDownloads::expect(const QUrl &url, const QString &path)
{
    keepLast(m_expected, std::pair{comparableAddress(url), path});
}

std::optional<QString> ProgramDownloads::take(const QUrl &url)
{
    const QString address = comparableAddress(url);
    for (qsizetype i = 0; i < m_expected.size(); ++i)
        if (m_expected[i].first == address)
            return m_expected.takeAt(i).second;
    return std::nullopt;
}
