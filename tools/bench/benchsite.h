#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// The demo partner site on loopback, with a few lines added to its login and
// game pages so that the server sees what the programs do without any of them
// logging: each page reports its load event, and the login page, once the
// benchmark releases it (and not before a hold the benchmark sets), navigates
// to the link it is given with the moment of that navigation in the address.
// The game page reports its first painted frame after load, each change of
// its visibility and, while shown, the animation frames it has drawn; it
// draws the same frames in every program (WithFixedGame). Everything is timed
// on arrival here, but for the navigation and the paint, which the pages time.
class BenchSite
{
public:
    using Clock = std::chrono::steady_clock;

    // With `pixiScript`, the path of PixiJS's script, the game page is a
    // fixed WebGL scene of that engine instead of the demo game.
    explicit BenchSite(int port, const std::string &pixiScript = {});
    ~BenchSite();

    // Starts a run: forgets the last run's events and holds the login page
    // until release(), and for at least `hold` after its load without a
    // request in flight. `link` is where the page goes, "...&nav=<ms>" appended.
    void prepare(const std::string &link, std::chrono::milliseconds hold);
    void release();
    // "login-loaded", "game-request", "game-loaded", "game-painted",
    // "game-hidden" or "game-visible", when it arrives in time.
    std::optional<Clock::time_point> waitFor(const std::string &event, std::chrono::milliseconds timeout);
    // From the page's navigation to the game request's arrival, in ms.
    double handOverMs() const;
    // From the page's navigation to the game page's first frame after load, in ms.
    double paintMs() const;
    // The game page's animation frames per second between two moments, from
    // the counts it reported in between; none without two reports.
    std::optional<double> framesPerSecond(Clock::time_point from, Clock::time_point to) const;

    int port() const { return m_port; }

private:
    struct FrameReport {
        Clock::time_point arrived;
        double frames;
        double pageMs; // the page's own clock
    };

    httplib::Server::HandlerResponse observe(const httplib::Request &request, httplib::Response &response);
    void record(const std::string &event);

    int m_port;
    httplib::Server m_server;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::map<std::string, Clock::time_point> m_events;
    std::string m_link;
    std::chrono::milliseconds m_hold{0};
    bool m_released = false;
    bool m_stopping = false;
    double m_handOverMs = 0;
    double m_paintMs = 0;
    std::optional<double> m_navigatedAt; // wall clock, ms
    std::vector<FrameReport> m_frames;
};

// The script added at the end of a page's body: reports the load event and,
// on the login page, takes `link` when the benchmark says so, asking no
// sooner than `hold` after load; on the game page, reports the first frame
// after load, changes of visibility and its count of animation frames.
std::string BenchPageScript(const std::string &page, const std::string &link, std::chrono::milliseconds hold);
// `html` whose Math.random gives the same numbers on every load and whose
// animation frames are told the time of their number, from before its first
// script on: every program draws the same game, frame by frame.
std::string WithFixedGame(std::string html);
// `html` with `script` inserted before its closing body tag (at the end without one).
std::string WithScript(std::string html, const std::string &script);
