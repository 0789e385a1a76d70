// Fact: run as root, the engine starts no page without QTWEBENGINE_DISABLE_SANDBOX=1.
#include "tools/enginefacts/checks.h"
#include "tools/enginefacts/childrun.h"
#include "tools/enginefacts/shownpage.h"
#include "tools/enginefacts/waiting.h"

#include <QWebEnginePage>
#include <unistd.h>

// Starts a child process with the sandbox variable removed and judges the fact by the one result
// the child reports. runPageProcessChild produces such a report: it shows a page, takes the first
// decisive signal and prints it. It gives up after 45 s, well inside the 90 s allowed here, so a
// page that hangs is still reported as text.
Fact checkRootSandbox()
{
    Fact fact{QStringLiteral("As root the engine needs QTWEBENGINE_DISABLE_SANDBOX=1")};
    if (geteuid() != 0) {
        fact.verdict = Fact::Verdict::NotChecked;
        fact.detail = QStringLiteral("not checked (not root)");
        return fact;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // An inherited setting would reach the child and switch off the very thing being tested.
    environment.remove(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"));
    const ChildRun child = runChild(kPageProcessChild, environment, 90000);
    if (!child.ended) {
        fact.detail = QStringLiteral("the child without the variable did not end in 90 s");
        return fact;
    }
    // The engine's own word on it, if it gave one.
    QString said;
    // The last matching line wins. Without a "] " indexOf gives -1, so mid(0) keeps the whole
    // line; otherwise the text starts at the space after the bracket, which trimmed() drops.
    for (const QString &line : child.errors)
        if (line.contains(QLatin1String("sandbox"), Qt::CaseInsensitive))
            said = line.mid(line.indexOf(QLatin1String("] ")) + 1).trimmed(); // without the log line's prefix
    const bool loaded = child.result == QLatin1String("loaded");
    // Everything but "loaded" supports the fact, including the empty result of a child that
    // crashed before printing.
    fact.verdict = holdsIf(!loaded);
    fact.detail = QStringLiteral("as root without the variable: %1, the child %2%3")
                      .arg(child.result.isEmpty() ? QStringLiteral("no page reported") : child.result)
                      .arg(child.crashed ? QStringLiteral("crashed")
                                         : QStringLiteral("exited with code %1").arg(child.exitCode))
                      .arg(said.isEmpty() ? QString() : QStringLiteral("; the engine said: ") + said);
    return fact;
}

int runPageProcessChild()
{
    ShownPage shown;
    QWebEnginePage *page = shown.page;
    QString outcome;
    QObject::connect(page, &QWebEnginePage::loadFinished, page, [&](bool ok) {
        if (outcome.isEmpty())
            outcome = ok ? QStringLiteral("loaded") : QStringLiteral("loadFinished(false)");
    });
    // Unlike loadFinished, this overwrites an outcome already noted, as long as the wait below has
    // not yet seen it.
    QObject::connect(page, &QWebEnginePage::renderProcessTerminated, page,
                     [&](QWebEnginePage::RenderProcessTerminationStatus status, int code) {
                         outcome = QStringLiteral("page process ended (status %1, code %2)").arg(int(status)).arg(code);
                     });
    page->setHtml(QStringLiteral("<p>page process</p>"));
    if (!waitUntil([&] { return !outcome.isEmpty(); }, 45000))
        outcome = QStringLiteral("no load finished in 45 s");
    printChildResult(outcome);
    return 0;
}
