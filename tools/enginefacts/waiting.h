// Waiting on the engine without blocking its event loop.
#pragma once

#include <QUrl>
#include <QVariant>
#include <functional>
#include <optional>

class QWebEnginePage;

// Runs the event loop until `condition` is true, for at most `timeoutMs`;
// whether it became true.
bool waitUntil(const std::function<bool()> &condition, int timeoutMs);

// Runs the event loop for `ms`: a window in which something may still happen.
void watchFor(int ms);

// The result of a script in the page's main world; none when it gives none in
// `timeoutMs`.
std::optional<QVariant> runScript(QWebEnginePage *page, const QString &script, int timeoutMs = 20000);

// Loads `url` on `page` and waits for its load to finish; whether it did, with success.
bool loadAndWait(QWebEnginePage *page, const QUrl &url, int timeoutMs = 30000);
