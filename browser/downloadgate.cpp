// Which downloads go ahead: those the player's click started, and those the program asks for again for the player.
#include "browser/downloadgate.h"

#include "browser/addresspolicy.h"

namespace {

void remember(QStringList &list, const QUrl &url)
{
    list.append(comparableAddress(url));
    while (list.size() > DownloadGate::Remembered)
        list.removeFirst();
}

} // namespace

void DownloadGate::navigates(const QUrl &url, bool clicked)
{
    remember(clicked ? m_clicked : m_unclicked, url);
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
    remember(m_asked, url);
}

bool DownloadGate::takeProgramRequest(const QUrl &url)
{
    return m_asked.removeOne(comparableAddress(url));
}

void ProgramDownloads::expect(const QUrl &url, const QString &path)
{
    m_expected.append({comparableAddress(url), path});
    while (m_expected.size() > DownloadGate::Remembered)
        m_expected.removeFirst();
}

std::optional<QString> ProgramDownloads::take(const QUrl &url)
{
    const QString address = comparableAddress(url);
    for (qsizetype i = 0; i < m_expected.size(); ++i)
        if (m_expected[i].first == address)
            return m_expected.takeAt(i).second;
    return std::nullopt;
}
