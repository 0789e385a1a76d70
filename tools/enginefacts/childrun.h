// A copy of the probe run as a child, for what needs an engine started afresh
// (other flags, another environment).
#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

struct ChildRun {
    bool ended = false; // false: it was stopped after the time allowed
    bool crashed = false;
    int exitCode = -1;
    QString result;     // its line "result: ...", without the prefix
    QStringList errors; // its standard error, line by line
};

// Runs this program with `mode` as its argument in `environment`, for at
// most `timeoutMs`.
ChildRun runChild(const QString &mode, const QProcessEnvironment &environment, int timeoutMs);

// The child's answer, as runChild() reads it.
void printChildResult(const QString &result);
