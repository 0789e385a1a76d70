// Navigation requests from the forms the program and the frame script write them in.
#pragma once

#include "browser/navigationrequest.h"

#include <QWebEngineHttpRequest>

class QJsonObject;

// The request the engine loads for the program's navigation: a GET, or a
// POST of `postData`; `headers` as "Name: value\r\n" lines.
QWebEngineHttpRequest httpRequestFor(const QString &url, const QByteArray &postData, const QString &headers);

// The document a frame script's report comes from.
DocumentOrigin reportingDocument(const QJsonObject &report);

// A navigation the frame script reports, as the before-navigation event
// carries it: of the reporting frame (navigations its document and documents
// of its origin start), or of the top page, where the frame's link or form
// aims at it.
NavigationRequest pageNavigationFromReport(const QJsonObject &report);
