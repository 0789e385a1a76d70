// Which of the engine's ways the client works around still hold on the engine
// this is built against: checks each with the bare engine and a web server of
// its own on loopback, one line per fact. Exits 0 when it could check them all.
// Usage: engine-facts (under a display, e.g. tools/with-display)
#include "tools/enginefacts/checks.h"
#include "tools/enginefacts/factserver.h"

#include <QApplication>
#include <QtWebEngineCore/qtwebenginecoreglobal.h>
#include <cstdio>
#include <unistd.h>

namespace {

QString verdictText(Fact::Verdict verdict)
{
    switch (verdict) {
    case Fact::Verdict::Holds:
        return QStringLiteral("holds");
    case Fact::Verdict::NoLongerHolds:
        return QStringLiteral("no longer holds");
    case Fact::Verdict::NotChecked:
        return QStringLiteral("not checked");
    case Fact::Verdict::CouldNotCheck:
        return QStringLiteral("could not check");
    }
    return {};
}

} // namespace

int main(int argc, char **argv)
{
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    // As root the engine starts only without its sandbox; the child that
    // checks just that goes without.
    if (geteuid() == 0 && mode != kPageProcessChild)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (mode == kInitiatorChild)
        registerInitiatorChildScheme();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    if (mode == kPageProcessChild)
        return runPageProcessChild();
    if (mode == kWebGLChild)
        return runWebGLChild();
    if (mode == kInitiatorChild)
        return runInitiatorChild();
    if (mode == kWrittenPopupChild || mode == kWrittenPopupPrintedChild)
        return runWrittenPopupChild(mode == kWrittenPopupPrintedChild);
    if (!mode.isEmpty()) {
        std::fputs("usage: engine-facts\n", stderr);
        return 2;
    }

    std::printf("Qt %s, Qt WebEngine %s (Chromium %s)\n", qVersion(), qWebEngineVersion(), qWebEngineChromiumVersion());
    std::fflush(stdout);
    FactServer server;
    if (!server.listening()) {
        std::fputs("engine-facts: cannot listen on loopback\n", stderr);
        return 1;
    }
    int number = 0;
    bool all = true;
    const auto report = [&](const Fact &fact) {
        std::printf("%d. %s: %s (%s)\n", ++number, qPrintable(fact.name), qPrintable(verdictText(fact.verdict)),
                    qPrintable(fact.detail));
        std::fflush(stdout);
        all = all && fact.verdict != Fact::Verdict::CouldNotCheck;
    };
    report(checkMergedLoads(server));
    report(checkMemoryCache(server));
    report(checkLazyCookies(server));
    report(checkLoadGameLink(server));
    report(checkRootSandbox());
    for (const Fact &fact : checkSoftwareWebGL())
        report(fact);
    report(checkFrameNavigation(server));
    for (const Fact &fact : checkInitiator())
        report(fact);
    report(checkWrittenPopup());
    return all ? 0 : 1;
}
