// Fact: a window a page opens blank and writes into ends the program once its view paints it, unless the window's
// page was asked for its print first.
#include "tools/enginefacts/checks.h"
#include "tools/enginefacts/childrun.h"
#include "tools/enginefacts/factserver.h"
#include "tools/enginefacts/shownpage.h"
#include "tools/enginefacts/waiting.h"

#include <QWebEngineNewWindowRequest>
#include <memory>
#include <vector>

namespace {

// Opens a blank window from the shown page and has `writing` fill `w`; the
// title the window's page then shows.
QString openWritten(ShownPage &shown, std::vector<std::unique_ptr<QWebEngineView>> &windows, const QString &writing)
{
    const size_t before = windows.size();
    runScript(shown.page, QStringLiteral("w = window.open(''); %1 true").arg(writing));
    if (!waitUntil([&] { return windows.size() > before; }, 10000))
        return QStringLiteral("(no window)");
    QWebEnginePage *popup = windows.back()->page();
    waitUntil([&] { return !popup->title().isEmpty() && !popup->title().startsWith(QLatin1String("about:")); }, 15000);
    // Time for the engine to paint what was written.
    watchFor(2000);
    return popup->title();
}

} // namespace

int runWrittenPopupChild(bool printed)
{
    FactServer server;
    server.serve(QStringLiteral("/written/opener"), htmlPage(QStringLiteral("opener"), QStringLiteral("opener")));
    server.serve(QStringLiteral("/written/order"), htmlPage(QStringLiteral("order"), QStringLiteral("ordered")));
    ShownPage shown;
    std::vector<std::unique_ptr<QWebEngineView>> windows;
    QObject::connect(shown.page, &QWebEnginePage::newWindowRequested, shown.page,
                     [&](QWebEngineNewWindowRequest &request) {
                         auto view = std::make_unique<QWebEngineView>();
                         auto *page = new QWebEnginePage(&shown.profile, view.get());
                         view->setPage(page);
                         view->resize(400, 300);
                         view->show();
                         request.openIn(page);
                         if (printed)
                             page->printToPdf([](const QByteArray &) {});
                         windows.push_back(std::move(view));
                     });
    if (!loadAndWait(shown.page, server.url(QStringLiteral("/written/opener")))) {
        printChildResult(QStringLiteral("the opener did not load"));
        return 0;
    }
    const QString text
        = openWritten(shown, windows, QStringLiteral("w.document.write('<title>receipt</title>Thank you');"));
    const QString form = QStringLiteral("<form method=post action=%1><input name=amount value=100></form>")
                             .arg(server.url(QStringLiteral("/written/order")).toString());
    const QString written = openWritten(
        shown, windows,
        QStringLiteral("w.document.write('%1'); w.document.close(); w.document.forms[0].submit();").arg(form));
    const QString inner = openWritten(
        shown, windows, QStringLiteral("w.document.body.innerHTML = '%1'; w.document.forms[0].submit();").arg(form));
    printChildResult(
        QStringLiteral("%1|%2|%3|%4").arg(text, written, inner).arg(server.hits(QStringLiteral("/written/order"))));
    windows.clear();
    return 0;
}

Fact checkWrittenPopup()
{
    Fact fact{QStringLiteral("A window opened blank, written into by its opener and shown in a view ends the program "
                             "as it is painted; asking its page for its print as it is adopted prevents it")};
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const ChildRun bare = runChild(kWrittenPopupChild, environment, 90000);
    const ChildRun printed = runChild(kWrittenPopupPrintedChild, environment, 90000);
    const auto outcome = [](const ChildRun &run) {
        if (run.crashed)
            return QStringLiteral("crashed (%1)").arg(run.result.isEmpty() ? QStringLiteral("no result") : run.result);
        if (!run.ended)
            return QStringLiteral("did not end in 90 s");
        const QStringList parts = run.result.split(QLatin1Char('|'));
        if (parts.size() < 4)
            return QStringLiteral("ran on, but said: %1").arg(run.result);
        return QStringLiteral("ran on: text written shown as \"%1\"; forms written and posted: the windows show "
                              "\"%2\" (document.write) and \"%3\" (innerHTML), %4 posts reached the server")
            .arg(parts[0], parts[1], parts[2], parts[3]);
    };
    const QStringList parts = printed.result.split(QLatin1Char('|'));
    const bool printedWorks = printed.ended && !printed.crashed && parts.size() == 4
                              && parts[0] == QLatin1String("receipt") && parts[1] == QLatin1String("order")
                              && parts[2] == QLatin1String("order") && parts[3] == QLatin1String("2");
    // A bare child that ran on must have shown what was written, or it measured nothing.
    if (!bare.crashed && !bare.result.startsWith(QLatin1String("receipt|")))
        fact.verdict = Fact::Verdict::CouldNotCheck;
    else
        fact.verdict = holdsIf(bare.crashed && printedWorks);
    fact.detail
        = QStringLiteral("bare: the child %1; printed first: the child %2").arg(outcome(bare), outcome(printed));
    return fact;
}
