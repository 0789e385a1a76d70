// Which of a page's downloads the player's click started.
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

void DownloadGate::clicked(const QUrl &url)
{
    remember(m_clicked, url);
}

void DownloadGate::programDownloads(const QUrl &url)
{
    remember(m_program, url);
}

bool DownloadGate::programDownloading(const QUrl &url) const
{
    return m_program.contains(comparableAddress(url));
}

void DownloadGate::documentArrived(const QUrl &url)
{
    m_clicked.removeAll(comparableAddress(url));
}

bool DownloadGate::takeClick(const QUrl &url)
{
    const QString address = comparableAddress(url);
    return m_program.removeOne(address) || m_clicked.removeOne(address);
}
