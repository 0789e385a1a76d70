#pragma once

#include <QStringList>
#include <QWebEngineUrlSchemeHandler>
#include <optional>

// Serves the Flash-content player's files from its folder on disk and notes
// each site where it ran (asked for its WebAssembly, which it does once it
// plays a movie), so that what the player stored there can be found again
// when the user clears the Flash cache.
class FlashSchemeHandler : public QWebEngineUrlSchemeHandler
{
public:
    FlashSchemeHandler(const QString &folder, const QString &sitesFile, QObject *parent);

    void requestStarted(QWebEngineUrlRequestJob *job) override;

private:
    void noteSite(const QUrl &origin);

    QString m_folder;
    QString m_sitesFile;
    std::optional<QStringList> m_sites; // read on the first note
};
