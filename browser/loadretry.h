// When a page that found no server is tried again, and what the player is told.
#pragma once

#include <QString>

// Whether a load's failure, by the engine's network error code, means that
// no server answered at all: refused, reset or closed before an answer, a
// name that does not resolve, a time-out, a failed secure connection, no
// network. Cancelled loads, addresses the engine will not load and answers
// of the server's own (an HTTP status, a page cut short) are not.
bool reachedNoServer(int errorCode);

// The one sentence the player reads about the failure, naming the host:
// `errorCode` is the engine's network error code, or the HTTP status of an
// answer without a page of the server's own.
QString failureSentence(int errorCode, const QString &host);

// The wait before try `failuresInARow` + 1: a few seconds at first, then
// growing up to half a minute.
int retryDelayMs(int failuresInARow);

// A window's page that found no server, and its tries again. The window
// shows the failure from the first one until a load succeeds; meanwhile it
// tries again when the wait is over, when the player asks, or when the
// network comes back.
class LoadRetry
{
public:
    enum class State {
        Clear,   // the page loaded, or never failed
        Waiting, // a failure is shown, the next try is due after delayMs()
        Trying,  // a load is under way after a failure
    };
    // How a top-level load ended.
    enum class Outcome { Loaded, NoServer, Stopped, OtherFailure };

    State state() const { return m_state; }
    bool showsFailure() const { return m_state != State::Clear; }
    int failures() const { return m_failures; }
    int delayMs() const { return retryDelayMs(m_failures); }

    // Any top-level load starts: the program's try, the player's F5, the page's own.
    void loadStarted();
    // Whether a try is due now: the wait is over, the player asked, the network came back.
    bool tryNow();
    // Returns the failures before a load that succeeded, 0 if none.
    int loadEnded(Outcome outcome);

private:
    State m_state = State::Clear;
    int m_failures = 0;
};
