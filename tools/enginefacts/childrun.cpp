// A copy of the probe run as a child, for what needs an engine started afresh
// (other flags, another environment).
#include "tools/enginefacts/childrun.h"

#include "tools/enginefacts/waiting.h"

#include <QCoreApplication>
#include <QProcess>
#include <cstdio>

namespace {
const QString kResultPrefix = QStringLiteral("result: ");
}

ChildRun runChild(const QString &mode, const QProcessEnvironment &environment, int timeoutMs)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QCoreApplication::applicationFilePath(), {mode});
    ChildRun run;
    run.ended = waitUntil([&] { return process.state() == QProcess::NotRunning; }, timeoutMs);
    if (!run.ended) {
        process.kill();
        process.waitForFinished(10000);
    }
    run.crashed = process.exitStatus() == QProcess::CrashExit;
    run.exitCode = process.exitCode();
    for (const QString &line : QString::fromLocal8Bit(process.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (line.startsWith(kResultPrefix))
            run.result = line.mid(kResultPrefix.size());
    run.errors = QString::fromLocal8Bit(process.readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return run;
}

void printChildResult(const QString &result)
{
    std::printf("%s%s\n", qPrintable(kResultPrefix), qPrintable(result));
    std::fflush(stdout);
}
