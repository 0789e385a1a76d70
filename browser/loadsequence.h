// The order in which the browser control hands its loads to the engine.
#pragma once

// The browser control's loads, as the engine must be given them. The control
// feeds this what the program asks for and what the engine reports; this
// answers with what the control is to do. It knows no engine, so the control
// keeps a request that waits (see Action::HoldRequest) and this knows whether
// one does.
//
// The engine's ways this works around:
// - Two loads asked for back to back merge into one: the first never
//   completes. A load asked for while a blank page is on its way waits for it.
// - A blank page asked for while the page was loading and cancelling a
//   navigation of its own can be dropped, the old page's loading ending in
//   its place: it is asked for again.
// - A script that runs while the next page is on its way can stop that
//   page's loading from ever ending: a waiting load starts once the scripts
//   sent to the blank page have run.
// - The engine's stop also cancels a navigation that has not reached its page
//   yet: a requested blank page is not stopped, as it ends the old page's
//   loading by replacing it.
// - Copies of what a page loaded stay in the renderer's memory past a cleared
//   cache: only a reload past the caches fetches every file again.
// - The engine starts a page process for any load, a blank page's too: a
//   control that waits out of sight reports its blank page without one, and
//   may start the process ahead of its first real address.
// - A page discarded while it loads, or before a requested blank page has
//   begun, keeps the address it had before: it is discarded once loaded.
class LoadSequence
{
public:
    enum class State {
        Empty,             // nothing asked for yet
        LazyBlank,         // a blank page stands in, with no page process behind it
        Preparing,         // a page process starts behind the standing-in blank page
        PreparingAsked,    // a load was asked for while the page process starts: it waits
        PreparingStopped,  // the same, the load since stopped: the engine's blank page shows
        Prepared,          // the page process is up, the blank page still stands in
        LoadingBlank,      // the engine loads a blank page the program asked for
        LoadingBlankAsked, // the same, a load asked for since waits for it
        AwaitingScripts,   // the blank page is in: the load that waited goes once its scripts ran
        Page,              // the engine holds (or loads) a page of the program or its own
    };

    enum class Action {
        None,
        LoadRequest,             // load the request on the engine; one that waited is dropped
        HoldRequest,             // keep the request until the engine is ready for it
        CompleteBlankLater,      // from the event loop, report the standing-in blank page loaded
        LoadBlank,               // load a blank page on the engine
        LoadWaiting,             // load the request that waits
        LoadWaitingAfterScripts, // load it once the scripts sent to the page have run
        DropWaiting,             // forget the request that waits
        StopEngine,              // stop the engine's loading
        ReloadBypassingCache,    // reload the page, every file from its server
        DiscardPage,             // the page may go now
        Revive,                  // the page's process died: load the page again
        // The steps of a load's end (LoadEnd).
        LiftRestartNotice,     // the page is back: lift the notice of its process's end
        CommitDocument,        // the page's document is in: report it, with NavigateComplete2
        CommitQuietly,         // the same without NavigateComplete2: the window shows its failure page
        RaiseDownloadComplete, // raise DownloadComplete
        RaiseDocumentComplete, // raise DocumentComplete for the top page
    };

    // A load's end, one step at a time: the control carries out each step
    // next() gives before it asks for the next, as the handlers of the
    // events it raises may navigate, and what they did decides what follows.
    // `engineShowsBlank`: the engine's page is a blank one now. None: nothing
    // is left. A page discarded while it loaded is discarded here, with
    // DiscardPage, once nothing keeps it.
    class LoadEnd
    {
    public:
        Action next(bool engineShowsBlank);

    private:
        friend class LoadSequence;
        // Taken in this order. Answer: the engine's report ends no load of
        // the program's, and asks for this one action alone.
        enum class Step { Answer, Lift, Commit, DownloadComplete, DocumentComplete, FollowUp, Discard, Done };
        LoadEnd(LoadSequence &sequence, Step first, Action answer, bool reachedNoServer);
        Action take(Step step, bool engineShowsBlank);

        LoadSequence &m_sequence;
        Step m_step;
        Action m_answer;
        bool m_reachedNoServer;
        bool m_blankPageDone = false;
        bool m_reloadAfresh = false;
    };

    State state() const { return m_state; }
    bool busy() const { return m_busy; }
    // 0 before the first navigation, 1 loading, 3 the document exists, 4 complete.
    int readyState() const;
    bool hasDocument() const { return m_document != Document::None && m_document != Document::Arriving; }
    bool requestWaits() const;
    // The control reports a blank page, whatever the engine shows.
    bool blankStandsIn() const;
    // The engine loads a page for no one: it reports nothing of it.
    bool preparing() const;

    void setLazyBlankPage(bool lazy) { m_lazyBlankPage = lazy; }

    // The program asks for a load: `plain` without data or headers, `afresh`
    // with every file from its server.
    Action navigate(bool blank, bool plain, bool afresh = false);
    // Whether a load afresh of the page's own address can be a reload.
    bool reloadsInPlace(bool atAddress) const { return m_plainPage && !m_busy && atAddress; }
    Action prepareEngine();
    Action stop();
    // The program will not show the page again. `engineShowsBlank`: the
    // engine's page is a blank one.
    Action discard(bool engineShowsBlank);
    // The page navigates of its own accord: its request may carry what a
    // reload would send again.
    void pageNavigated() { m_plainPage = false; }

    // The engine's reports.
    bool loadStarted();
    // `reachedNoServer`: the window shows the program's failure page, so no
    // document of the page's completes.
    [[nodiscard]] LoadEnd loadFinished(bool engineShowsBlank, bool reachedNoServer = false);
    Action scriptsRan();
    // The page's process ended: `crashed` when not at the program's wish.
    Action rendererGone(bool crashed);

private:
    // Where the top page's document is, as the control reports it.
    enum class Document {
        None,        // nothing loaded yet
        Arriving,    // the first document is on its way
        Replacing,   // a document is shown, the next on its way
        Interactive, // the document of the load under way is in
        Complete,    // and its load is complete
        // Complete as the end of a load reported, though a load that started
        // while its handlers ran has brought no document yet.
        Overtaken,
    };

    bool committedSinceStart() const { return m_document == Document::Interactive || m_document == Document::Complete; }
    void documentCommitted(bool blank);
    Action preparationEnded();
    bool loadingBlank() const { return m_state == State::LoadingBlank || m_state == State::LoadingBlankAsked; }
    void forgetWaiting();

    State m_state = State::Empty;
    bool m_lazyBlankPage = false;
    // A blank page the program asked for has not arrived yet. Not a state:
    // standing in, prepared or loaded, it arrives with its commit, before the
    // state leaves LoadingBlank.
    bool m_blankRequested = false;
    bool m_plainPage = false;         // the page came from a plain request of the program's
    bool m_reloadAfresh = false;      // the page loading is reloaded past the caches once it is up
    bool m_discardWhenLoaded = false; // the page goes once its load's end allows
    Document m_document = Document::None;
    // A load under way, from the engine's start to its DownloadComplete. Its
    // page process's death ends it too, and leaves the document where it was.
    bool m_busy = false;
};
