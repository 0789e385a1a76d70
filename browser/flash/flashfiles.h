#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QUrl;

// The scheme and host the program serves the Flash-content player under.
QByteArray flashPlayerScheme();
QString flashPlayerBaseUrl();

// The first of the folders that holds the player, or an empty string.
QString findFlashPlayerFolder(const QStringList &candidates);

// The player file a request asks for: a plain file name (no folders) of a
// script or WebAssembly file under our scheme and host; empty for anything else.
QString flashPlayerFileName(const QUrl &url);
// The content type the engine needs for a player file.
QByteArray flashPlayerFileType(const QString &fileName);

// The address the program's script in a frame reports to once the player has
// played a movie there, with this run's token, which pages cannot read.
QString flashRunReportUrl(const QString &token);
// Whether a request is such a report with this run's token.
bool isFlashRunReport(const QUrl &url, const QString &token);

// Whether a site's stored value is a Flash shared object the player saved:
// the base64 text of a shared-object file (its 0x00 0xBF signature, "TCSO"
// and the AMF header).
bool isFlashSharedObject(const QString &value);
