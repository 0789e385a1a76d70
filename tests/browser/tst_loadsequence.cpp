#include "browser/loadsequence.h"

#include <QtTest>

namespace {

using Action = LoadSequence::Action;
using State = LoadSequence::State;

QString actionName(Action action)
{
    switch (action) {
    case Action::None:
        return "-";
    case Action::LoadRequest:
        return "load";
    case Action::HoldRequest:
        return "hold";
    case Action::CompleteBlankLater:
        return "completeBlankLater";
    case Action::LoadBlank:
        return "loadBlank";
    case Action::LoadWaiting:
        return "loadWaiting";
    case Action::LoadWaitingAfterScripts:
        return "loadWaitingAfterScripts";
    case Action::DropWaiting:
        return "dropWaiting";
    case Action::StopEngine:
        return "stopEngine";
    case Action::ReloadBypassingCache:
        return "reloadBypassingCache";
    case Action::DiscardPage:
        return "discard";
    case Action::Revive:
        return "revive";
    case Action::LiftRestartNotice:
        return "lift";
    case Action::CommitDocument:
        return "commit";
    case Action::CommitQuietly:
        return "commitQuietly";
    case Action::RaiseDownloadComplete:
        return "downloadComplete";
    case Action::RaiseDocumentComplete:
        return "documentComplete";
    }
    return "?";
}

QString stateName(State state)
{
    switch (state) {
    case State::Empty:
        return "Empty";
    case State::LazyBlank:
        return "LazyBlank";
    case State::Preparing:
        return "Preparing";
    case State::PreparingAsked:
        return "PreparingAsked";
    case State::PreparingStopped:
        return "PreparingStopped";
    case State::Prepared:
        return "Prepared";
    case State::LoadingBlank:
        return "LoadingBlank";
    case State::LoadingBlankAsked:
        return "LoadingBlankAsked";
    case State::AwaitingScripts:
        return "AwaitingScripts";
    case State::Page:
        return "Page";
    }
    return "?";
}

// Feeds one event and returns the answers. A load's end ("finished", or
// "noServer" for one that found no server) answers with its steps;
// "finished>step:event" feeds `event` as a handler would while `step` is
// carried out, its answers in brackets.
QString feed(LoadSequence &sequence, const QString &event)
{
    const QString own = event.section('>', 0, 0);
    const QString handlerStep = event.section('>', 1).section(':', 0, 0);
    const QString handlerEvent = event.section('>', 1).section(':', 1);
    const bool blank = own.endsWith("@blank");
    const QString name = own.section('@', 0, 0);
    if (name == "lazy") {
        sequence.setLazyBlankPage(true);
        return "-";
    }
    if (name == "blank")
        return actionName(sequence.navigate(true, true));
    if (name == "page")
        return actionName(sequence.navigate(false, true));
    if (name == "post")
        return actionName(sequence.navigate(false, false));
    if (name == "afresh")
        return actionName(sequence.navigate(false, true, true));
    if (name == "prepare")
        return actionName(sequence.prepareEngine());
    if (name == "stop")
        return actionName(sequence.stop());
    if (name == "discard")
        return actionName(sequence.discard(blank));
    if (name == "pageNavigates") {
        sequence.pageNavigated();
        return "-";
    }
    if (name == "started")
        return sequence.loadStarted() ? "begin" : "-";
    if (name == "scriptsRan")
        return actionName(sequence.scriptsRan());
    if (name == "crashed" || name == "ended")
        return actionName(sequence.rendererGone(name == "crashed"));
    if (name == "finished" || name == "noServer") {
        LoadSequence::LoadEnd end = sequence.loadFinished(blank, name == "noServer");
        QStringList steps;
        for (Action action = end.next(blank); action != Action::None; action = end.next(blank)) {
            QString step = actionName(action);
            if (step == handlerStep)
                step += "(" + feed(sequence, handlerEvent) + ")";
            steps << step;
        }
        return steps.isEmpty() ? "-" : steps.join('+');
    }
    QTest::qFail(qPrintable("unknown event " + event), __FILE__, __LINE__);
    return {};
}

} // namespace

// The order in which the browser control hands its loads to the engine.
class TestLoadSequence : public QObject
{
    Q_OBJECT
private slots:
    void sequences_data()
    {
        // events: what the program asks for and the engine reports, in order
        // ("@blank": the engine's page is a blank one); answers: one for each
        // event; then the state, ready state and busy flag at the end, and
        // what the control reports as its address ("engine": the engine's).
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("readyState");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<bool>("blankStandsIn");

        QTest::newRow("nothing yet") << QStringList{} << QStringList{} << "Empty" << 0 << false << false;
        QTest::newRow("a page loads") << QStringList{"page", "started", "finished"}
                                      << QStringList{"load", "begin", "lift+commit+downloadComplete+documentComplete"}
                                      << "Page" << 4 << false << false;
        QTest::newRow("a second end of the same load commits nothing")
            << QStringList{"page", "started", "finished", "finished"}
            << QStringList{"load", "begin", "lift+commit+downloadComplete+documentComplete",
                           "lift+downloadComplete+documentComplete"}
            << "Page" << 4 << false << false;
        QTest::newRow("a load started while the commit's handlers run commits at its own end")
            << QStringList{"page", "started", "finished>commit:started", "finished"}
            << QStringList{"load", "begin", "lift+commit(begin)+downloadComplete+documentComplete",
                           "lift+commit+downloadComplete+documentComplete"}
            << "Page" << 4 << false << false;
        QTest::newRow("a load that found no server completes no document")
            << QStringList{"page", "started", "noServer"}
            << QStringList{"load", "begin", "lift+commitQuietly+downloadComplete"} << "Page" << 4 << false << false;
        QTest::newRow("while loading") << QStringList{"page", "started"} << QStringList{"load", "begin"} << "Page" << 1
                                       << true << false;

        // A control out of sight for its first page.
        QTest::newRow("lazy blank page") << QStringList{"lazy", "blank"} << QStringList{"-", "completeBlankLater"}
                                         << "LazyBlank" << 0 << false << true;
        QTest::newRow("lazy blank page reported")
            << QStringList{"lazy", "blank", "started", "finished"}
            << QStringList{"-", "completeBlankLater", "begin", "lift+commit+downloadComplete+documentComplete"}
            << "LazyBlank" << 4 << false << true;
        QTest::newRow("a real address after the lazy blank page starts the engine")
            << QStringList{"lazy", "blank", "started", "finished", "page"}
            << QStringList{"-", "completeBlankLater", "begin", "lift+commit+downloadComplete+documentComplete", "load"}
            << "Page" << 4 << false << false;
        QTest::newRow("without the lazy flag the blank page loads on the engine")
            << QStringList{"blank", "started", "finished@blank"}
            << QStringList{"load", "begin", "lift+commit+downloadComplete+documentComplete"} << "Page" << 4 << false
            << false;
        QTest::newRow("only a lazy blank page can be prepared")
            << QStringList{"page", "prepare"} << QStringList{"load", "-"} << "Page" << 0 << false << false;

        // The page process started ahead of the first real address.
        QTest::newRow("preparing") << QStringList{"lazy", "blank", "started", "finished", "prepare"}
                                   << QStringList{"-", "completeBlankLater", "begin",
                                                  "lift+commit+downloadComplete+documentComplete", "loadBlank"}
                                   << "Preparing" << 4 << false << true;
        QTest::newRow("the prepared page reports nothing")
            << QStringList{"lazy", "blank", "prepare", "started", "finished@blank"}
            << QStringList{"-", "completeBlankLater", "loadBlank", "-", "-"} << "Prepared" << 0 << false << true;
        QTest::newRow("a preparation ends with its page process")
            << QStringList{"lazy", "blank", "prepare", "ended"}
            << QStringList{"-", "completeBlankLater", "loadBlank", "-"} << "Prepared" << 0 << false << true;
        QTest::newRow("a real address waits for the preparation")
            << QStringList{"lazy", "blank", "prepare", "page"}
            << QStringList{"-", "completeBlankLater", "loadBlank", "hold"} << "PreparingAsked" << 0 << false << false;
        QTest::newRow("and loads once it is over")
            << QStringList{"lazy", "blank", "prepare", "page", "started", "finished@blank"}
            << QStringList{"-", "completeBlankLater", "loadBlank", "hold", "-", "loadWaiting"} << "Page" << 0 << false
            << false;
        QTest::newRow("or once its page process crashed")
            << QStringList{"lazy", "blank", "prepare", "page", "crashed"}
            << QStringList{"-", "completeBlankLater", "loadBlank", "hold", "loadWaiting"} << "Page" << 0 << false
            << false;
        QTest::newRow("the latest waiting address wins")
            << QStringList{"lazy", "blank", "prepare", "page", "post", "finished@blank"}
            << QStringList{"-", "completeBlankLater", "loadBlank", "hold", "hold", "loadWaiting"} << "Page" << 0
            << false << false;
        QTest::newRow("a waiting address stopped while the preparation goes on")
            << QStringList{"lazy", "blank", "prepare", "page", "stop"}
            << QStringList{"-", "completeBlankLater", "loadBlank", "hold", "dropWaiting"} << "PreparingStopped" << 0
            << false << false;
        QTest::newRow("a waiting address stopped")
            << QStringList{"lazy", "blank", "prepare", "page", "stop", "finished@blank"}
            << QStringList{"-", "completeBlankLater", "loadBlank", "hold", "dropWaiting", "-"} << "Page" << 0 << false
            << false;
        QTest::newRow("a prepared engine loads the next blank page itself")
            << QStringList{"lazy", "blank", "prepare", "finished@blank", "blank"}
            << QStringList{"-", "completeBlankLater", "loadBlank", "-", "load"} << "LoadingBlank" << 0 << false
            << false;

        // Back-to-back loads merge: one asked for while a requested blank
        // page is on its way waits for it, and for the page's scripts.
        QTest::newRow("a requested blank page loading")
            << QStringList{"page", "started", "finished", "blank"}
            << QStringList{"load", "begin", "lift+commit+downloadComplete+documentComplete", "load"} << "LoadingBlank"
            << 4 << false << false;
        QTest::newRow("an address asked for while the requested blank page loads")
            << QStringList{"blank", "page"} << QStringList{"load", "hold"} << "LoadingBlankAsked" << 0 << false
            << false;
        QTest::newRow("the requested blank page in, the address waits for its scripts")
            << QStringList{"blank", "page", "started", "finished@blank"}
            << QStringList{"load", "hold", "begin",
                           "lift+commit+downloadComplete+documentComplete+loadWaitingAfterScripts"}
            << "AwaitingScripts" << 4 << false << false;
        QTest::newRow("an address waits for the requested blank page")
            << QStringList{"blank", "page", "started", "finished@blank", "scriptsRan"}
            << QStringList{"load", "hold", "begin",
                           "lift+commit+downloadComplete+documentComplete+loadWaitingAfterScripts", "loadWaiting"}
            << "Page" << 4 << false << false;
        QTest::newRow("a handler's load goes ahead of the waiting one")
            << QStringList{"blank", "page", "started", "finished@blank>downloadComplete:post"}
            << QStringList{"load", "hold", "begin", "lift+commit+downloadComplete(load)+documentComplete"} << "Page"
            << 4 << false << false;
        QTest::newRow("another blank page replaces the one on its way")
            << QStringList{"blank", "blank"} << QStringList{"load", "load"} << "LoadingBlank" << 0 << false << false;
        QTest::newRow("a blank page completing with nothing waiting")
            << QStringList{"blank", "started", "finished@blank"}
            << QStringList{"load", "begin", "lift+commit+downloadComplete+documentComplete"} << "Page" << 4 << false
            << false;
        QTest::newRow("a blank page the engine dropped is asked for again")
            << QStringList{"page", "started", "blank", "finished"} << QStringList{"load", "begin", "load", "loadBlank"}
            << "LoadingBlank" << 1 << true << false;
        QTest::newRow("a requested blank page is not stopped")
            << QStringList{"page", "blank", "stop"} << QStringList{"load", "load", "-"} << "LoadingBlank" << 0 << false
            << false;
        QTest::newRow("a page is stopped on the engine")
            << QStringList{"page", "started", "stop"} << QStringList{"load", "begin", "stopEngine"} << "Page" << 1
            << true << false;
        QTest::newRow("a scripts' answer after the waiting address was stopped")
            << QStringList{"blank", "page", "finished@blank", "stop", "scriptsRan"}
            << QStringList{"load", "hold", "lift+commit+downloadComplete+documentComplete+loadWaitingAfterScripts",
                           "dropWaiting", "-"}
            << "Page" << 4 << false << false;

        // Every file from its server again: a reload past the caches.
        QTest::newRow("afresh: the request, then its reload")
            << QStringList{"afresh", "started", "finished"}
            << QStringList{"load", "begin", "lift+commit+downloadComplete+documentComplete+reloadBypassingCache"}
            << "Page" << 4 << false << false;
        QTest::newRow("afresh once only")
            << QStringList{"afresh", "started", "finished", "started", "finished"}
            << QStringList{"load", "begin", "lift+commit+downloadComplete+documentComplete+reloadBypassingCache",
                           "begin", "lift+commit+downloadComplete+documentComplete"}
            << "Page" << 4 << false << false;
        QTest::newRow("afresh, then a plain load")
            << QStringList{"afresh", "page", "started", "finished"}
            << QStringList{"load", "load", "begin", "lift+commit+downloadComplete+documentComplete"} << "Page" << 4
            << false << false;

        // Discarding a page the program will not show again.
        QTest::newRow("a loaded page is discarded at once")
            << QStringList{"page", "started", "finished", "discard"}
            << QStringList{"load", "begin", "lift+commit+downloadComplete+documentComplete", "discard"} << "Page" << 4
            << false << false;
        QTest::newRow("a loading page is discarded once loaded")
            << QStringList{"page", "started", "discard", "finished"}
            << QStringList{"load", "begin", "-", "lift+commit+downloadComplete+documentComplete+discard"} << "Page" << 4
            << false << false;
        QTest::newRow("a blank page not begun is discarded once loaded")
            << QStringList{"page", "started", "finished", "blank", "discard", "started", "finished@blank"}
            << QStringList{"load", "begin", "lift+commit+downloadComplete+documentComplete",        "load",
                           "-",    "begin", "lift+commit+downloadComplete+documentComplete+discard"}
            << "Page" << 4 << false << false;
        QTest::newRow("a page loaded for discarding waits for the blank page a handler asks for")
            << QStringList{"page", "started", "discard", "finished>documentComplete:blank"}
            << QStringList{"load", "begin", "-", "lift+commit+downloadComplete+documentComplete(load)"}
            << "LoadingBlank" << 4 << false << false;
        QTest::newRow("a blank page the engine shows is discarded at once")
            << QStringList{"blank", "discard@blank"} << QStringList{"load", "discard"} << "LoadingBlank" << 0 << false
            << false;

        // The page process ends.
        QTest::newRow("a crashed page is revived")
            << QStringList{"page", "started", "crashed"} << QStringList{"load", "begin", "revive"} << "Page" << 1
            << false << false;
        QTest::newRow("a page process ended on purpose is left")
            << QStringList{"page", "started", "ended"} << QStringList{"load", "begin", "-"} << "Page" << 1 << true
            << false;
    }
    void sequences()
    {
        QFETCH(QStringList, events);
        QFETCH(QStringList, answers);
        QFETCH(QString, state);
        QFETCH(int, readyState);
        QFETCH(bool, busy);
        QFETCH(bool, blankStandsIn);

        LoadSequence sequence;
        QStringList got;
        for (const QString &event : events)
            got << feed(sequence, event);
        QCOMPARE(got, answers);
        QCOMPARE(stateName(sequence.state()), state);
        QCOMPARE(sequence.readyState(), readyState);
        QCOMPARE(sequence.busy(), busy);
        QCOMPARE(sequence.blankStandsIn(), blankStandsIn);
    }

    // Whether a load afresh of the page's own address reloads it in place.
    void reloadsInPlace_data()
    {
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<bool>("atAddress");
        QTest::addColumn<bool>("inPlace");

        QTest::newRow("a plain page, loaded") << QStringList{"page", "started", "finished"} << true << true;
        QTest::newRow("another address") << QStringList{"page", "started", "finished"} << false << false;
        QTest::newRow("still loading") << QStringList{"page", "started"} << true << false;
        QTest::newRow("a page with data") << QStringList{"post", "started", "finished"} << true << false;
        QTest::newRow("the page navigated itself")
            << QStringList{"page", "started", "finished", "pageNavigates"} << true << false;
        QTest::newRow("nothing loaded") << QStringList{} << true << false;
    }
    void reloadsInPlace()
    {
        QFETCH(QStringList, events);
        QFETCH(bool, atAddress);
        QFETCH(bool, inPlace);

        LoadSequence sequence;
        for (const QString &event : events)
            feed(sequence, event);
        QCOMPARE(sequence.reloadsInPlace(atAddress), inPlace);
    }
};

QTEST_GUILESS_MAIN(TestLoadSequence)
#include "tst_loadsequence.moc"
