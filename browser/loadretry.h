// When a page that found no server is tried again, and what the player is told.
#pragma once

#include <QString>

// Whether a load's failure, by the engine's network error code, means that
// no server answered at all: refused, reset or closed before an answer, a
// name that does not resolve, a time-out, a failed secure connection, no
// network. Cancelled loads, addresses the engine will not load and answers
// of the server's own (an HTTP status, a page cut short) are not.
bool reachedNoServer(int errorCode);

// Whether a load's failure, by the engine's network error code, came before
// any connection to a server was made (refused, a name that does not
// resolve, no network, no way through the proxy): the request cannot have
// reached anyone. A failure after the connection (a reset, an empty answer,
// a time-out) may come after the server has read the whole request.
bool connectionNeverMade(int errorCode);

// The one sentence the player reads about the failure, naming the host:
// `errorCode` is the engine's network error code, or the HTTP status of an
// answer without a page of the server's own.
QString failureSentence(int errorCode, const QString &host);
// The sentence for a page of `host` whose process ended.
QString pageEndedSentence(const QString &host);

// How long a top-level load may go without its server's answer (the page's
// document) before it counts as a server that does not answer.
inline constexpr int kNoAnswerMs = 30000;
// The network error code such a load is reported with (the engine's time-out).
inline constexpr int kNoAnswerErrorCode = -7;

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
        Asking,  // a failure is shown, the form goes again on the player's word only
        Trying,  // a load is under way after a failure
    };
    // How a top-level load ended. FormMayHaveArrived: a form (a POST) found
    // no answer from a server that may have read it.
    enum class Outcome { Loaded, NoServer, FormMayHaveArrived, Stopped, OtherFailure };
    // How a load that failed with `errorCode` ended; `post`: it sent a form.
    static Outcome failed(int errorCode, bool post);

    State state() const { return m_state; }
    bool showsFailure() const { return m_state != State::Clear; }
    // The failure shown waits for the player's word.
    bool asks() const { return m_asks; }
    int failures() const { return m_failures; }
    int delayMs() const { return retryDelayMs(m_failures); }

    // Any top-level load starts: the program's try, the player's F5, the page's own.
    void loadStarted();
    // Whether a try is due now: the wait is over or the network came back
    // (a form waits), or the player asked.
    bool tryNow(bool playerAsked);
    // Returns the failures before a load that succeeded, 0 if none.
    int loadEnded(Outcome outcome);

private:
    State m_state = State::Clear;
    int m_failures = 0;
    bool m_asks = false;
};
