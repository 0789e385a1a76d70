#pragma once

#include "browser/webbrowser.h"
#include "launcher/EnterForm.h"

#include <QtTest>

// Text read from the launcher's page through the program's own world.
inline QString pageText(WebBrowser *browser, const QString &expression)
{
    QString result;
    bool done = false;
    browser->RunProgramScript(expression, [&](const QVariant &value) {
        result = value.toString();
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, 10000))
        return QStringLiteral("<no answer>");
    return result;
}

inline QString q(const std::string &s)
{
    return QString::fromStdString(s);
}
