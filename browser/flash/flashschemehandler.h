#pragma once

#include <QStringList>
#include <QWebEngineUrlSchemeHandler>
#include <optional>

// Serves the Flash-content player's files from its folder on disk and notes
// each site where it played a movie, as the program's script there reports
// with this run's token, so that what the player stored there can be found
// again when the user clears the Flash cache. A page that only fetches the
// player's files is not noted.
class FlashSchemeHandler : public QWebEngineUrlSchemeHandler
{
public:
    FlashSchemeHandler(const QString &folder, const QString &sitesFile, const QString &token, QObject *parent);

    void requestStarted(QWebEngineUrlRequestJob *job) override;

private:
    void noteSite(const QUrl &origin);

    QString m_folder;
    QString m_sitesFile;
    QString m_token;
    std::optional<QStringList> m_sites; // read on the first note
};
