// The order in which the browser control hands its loads to the engine.
#include "browser/loadsequence.h"

#include <utility>

bool LoadSequence::blankStandsIn() const
{
    return m_state == State::LazyBlank || m_state == State::Preparing || m_state == State::Prepared;
}

bool LoadSequence::preparing() const
{
    return m_state == State::Preparing || m_state == State::PreparingAsked || m_state == State::PreparingStopped;
}

int LoadSequence::readyState() const
{
    switch (m_document) {
    case Document::None:
        return 0;
    case Document::Arriving:
    case Document::Replacing:
        return 1;
    case Document::Interactive:
        return 3;
    case Document::Complete:
    case Document::Overtaken:
        break;
    }
    return 4;
}

bool LoadSequence::requestWaits() const
{
    return m_state == State::PreparingAsked || m_state == State::LoadingBlankAsked || m_state == State::AwaitingScripts;
}

// The state the sequence is in once the request that waits is gone.
void LoadSequence::forgetWaiting()
{
    if (m_state == State::PreparingAsked)
        m_state = State::PreparingStopped;
    else if (m_state == State::LoadingBlankAsked)
        m_state = State::LoadingBlank;
    else if (m_state == State::AwaitingScripts)
        m_state = State::Page;
}

LoadSequence::Action LoadSequence::navigate(bool blank, bool plain, bool afresh)
{
    m_blankRequested = blank;
    if (blank && m_lazyBlankPage && (m_state == State::Empty || m_state == State::LazyBlank)) {
        m_state = State::LazyBlank;
        return Action::CompleteBlankLater;
    }
    m_plainPage = plain;
    m_reloadAfresh = afresh;
    // A blank page on its way is a few milliseconds from done. Loading over
    // the prepared one would leave its late events to be taken for this
    // page's; loading over a requested one would drop it and its completion
    // (the launcher writes its loading notice there) while a slow server
    // leaves the view empty.
    if (preparing() || (loadingBlank() && !blank)) {
        m_state = preparing() ? State::PreparingAsked : State::LoadingBlankAsked;
        return Action::HoldRequest;
    }
    m_state = blank ? State::LoadingBlank : State::Page;
    return Action::LoadRequest;
}

LoadSequence::Action LoadSequence::prepareEngine()
{
    if (m_state != State::LazyBlank)
        return Action::None;
    m_state = State::Preparing;
    return Action::LoadBlank;
}

LoadSequence::Action LoadSequence::stop()
{
    // Cancelling a requested blank page would leave the old page running out
    // of sight.
    if (requestWaits()) {
        forgetWaiting();
        return Action::DropWaiting;
    }
    return m_blankRequested ? Action::None : Action::StopEngine;
}

LoadSequence::Action LoadSequence::discard(bool engineShowsBlank)
{
    m_discardWhenLoaded = m_busy || (m_blankRequested && !engineShowsBlank);
    return m_discardWhenLoaded ? Action::None : Action::DiscardPage;
}

bool LoadSequence::loadStarted()
{
    if (preparing())
        return false;
    m_busy = true;
    m_document = hasDocument() ? Document::Replacing : Document::Arriving;
    return true;
}

void LoadSequence::documentCommitted(bool blank)
{
    if (blank)
        m_blankRequested = false;
    const bool complete = m_document == Document::Complete || m_document == Document::Overtaken;
    m_document = complete ? Document::Complete : Document::Interactive;
}

LoadSequence::LoadEnd LoadSequence::loadFinished(bool engineShowsBlank, bool reachedNoServer)
{
    using Step = LoadEnd::Step;
    if (preparing())
        return {*this, Step::Answer, preparationEnded(), reachedNoServer};
    // This completion is not the one the program waits for.
    if (loadingBlank() && m_blankRequested && !engineShowsBlank)
        return {*this, Step::Answer, Action::LoadBlank, reachedNoServer};
    return {*this, Step::Lift, Action::None, reachedNoServer};
}

LoadSequence::LoadEnd::LoadEnd(LoadSequence &sequence, Step first, Action answer, bool reachedNoServer)
    : m_sequence(sequence), m_step(first), m_answer(answer), m_reachedNoServer(reachedNoServer)
{
}

LoadSequence::Action LoadSequence::LoadEnd::next(bool engineShowsBlank)
{
    while (m_step != Step::Done) {
        const Step step = std::exchange(m_step, Step(int(m_step) + 1));
        if (const Action action = take(step, engineShowsBlank); action != Action::None)
            return action;
    }
    return Action::None;
}

// A step with nothing to do gives None and is passed over.
LoadSequence::Action LoadSequence::LoadEnd::take(Step step, bool engineShowsBlank)
{
    LoadSequence &s = m_sequence;
    switch (step) {
    case Step::Answer:
        m_step = Step::Done;
        return m_answer;
    case Step::Lift:
        return Action::LiftRestartNotice;
    case Step::Commit:
        // Pages where the frame script does not run (the engine's error
        // pages) still complete their navigation.
        if (s.committedSinceStart())
            return Action::None;
        s.documentCommitted(s.blankStandsIn() || engineShowsBlank);
        return m_reachedNoServer ? Action::CommitQuietly : Action::CommitDocument;
    case Step::DownloadComplete:
        s.m_busy = false;
        s.m_document = s.committedSinceStart() ? Document::Complete : Document::Overtaken;
        m_blankPageDone = s.loadingBlank();
        m_reloadAfresh = std::exchange(s.m_reloadAfresh, false);
        if (m_blankPageDone)
            s.m_state = s.requestWaits() ? State::AwaitingScripts : State::Page;
        return Action::RaiseDownloadComplete;
    case Step::DocumentComplete:
        return m_reachedNoServer ? Action::None : Action::RaiseDocumentComplete;
    case Step::FollowUp:
        // What the handlers navigated to goes ahead of a waiting request and
        // of a reload. They may have sent scripts to the blank page (the
        // loading notice).
        if (m_blankPageDone)
            return s.requestWaits() ? Action::LoadWaitingAfterScripts : Action::None;
        return m_reloadAfresh && !s.m_busy ? Action::ReloadBypassingCache : Action::None;
    case Step::Discard:
        return s.m_discardWhenLoaded ? s.discard(engineShowsBlank) : Action::None;
    case Step::Done:
        break;
    }
    return Action::None;
}

LoadSequence::Action LoadSequence::rendererGone(bool crashed)
{
    if (preparing())
        return preparationEnded();
    if (!crashed)
        return Action::None;
    m_busy = false;
    return Action::Revive;
}

LoadSequence::Action LoadSequence::preparationEnded()
{
    const bool waits = requestWaits();
    m_state = m_state == State::Preparing ? State::Prepared : State::Page;
    return waits ? Action::LoadWaiting : Action::None;
}

LoadSequence::Action LoadSequence::scriptsRan()
{
    if (!requestWaits())
        return Action::None;
    forgetWaiting();
    return Action::LoadWaiting;
}
