// Navigation requests from the forms the program and the frame script write them in.
#pragma once

#include "browser/navigationrequest.h"

#include <QWebEngineHttpRequest>

class QJsonObject;

// The request the engine loads for the program's navigation: a GET, or a
// POST of `postData`; `headers` as "Name: value\r\n" lines.
QWebEngineHttpRequest httpRequestFor(const QString &url, const QByteArray &postData, const QString &headers);

// A navigation the frame script reports, as the before-navigation event
// carries it: of the page's own documents (the script reports those its
// document and documents of its origin start).
NavigationRequest pageNavigationFromReport(const QJsonObject &report);
