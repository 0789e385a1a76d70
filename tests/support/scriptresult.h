#pragma once

#include "browser/webbrowser.h"

#include <QTest>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <memory>

// Runs a script in the browser's current document, in the program's own world
// unless told otherwise, and waits for its result: an invalid value when the
// page gives none in time. A late answer lands in state of its own, not in
// this frame.
inline QVariant ScriptResult(WebBrowser *browser, const QString &script,
                             quint32 world = QWebEngineScript::ApplicationWorld, int timeoutMs = 20000)
{
    struct Answer {
        QVariant value;
        bool done = false;
    };
    const auto answer = std::make_shared<Answer>();
    browser->page()->runJavaScript(script, world, [answer](const QVariant &value) {
        answer->value = value;
        answer->done = true;
    });
    if (!QTest::qWaitFor([&] { return answer->done; }, timeoutMs))
        qWarning("the page gave no answer to the script");
    return answer->value;
}
