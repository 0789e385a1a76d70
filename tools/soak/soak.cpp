// Soak run: the real client against the demo site for a long play session,
// driven by real input on the display (xdotool), with the program's process
// tree sampled as it goes: memory (PSS of every process), and the open
// descriptors and threads of the program's own process.
#include "tools/bench/processtree.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono;

namespace {

// Starts the demo site and the client, steers the client through login into the game, and plays
// while taking samples. Feedback comes from two places: xdotool tells which windows are visible
// and how large they are, and the site's log tells which requests have arrived. The main loop does
// everything in one thread, so a slow window wait also delays samples and turns. At the end
// medians from early and late in the run are compared against fixed limits. The exit code is 0
// when every check holds, 1 when one does not, and 2 when an exception ended the run.
struct Options {
    std::string client, site, work;
    int port = 18794;
    int minutes = 20;
};

// Either one reading or, from minuteBefore, medians of several; in that case `minute` is the
// minute asked for, not the time of a reading.
struct Sample {
    double minute;
    double pssMiB;
    int fds;
    int threads;
};

struct Window {
    std::string id;
    int width = 0, height = 0;
};

// A file that cannot be opened reads as empty, which lets siteLogged poll a log that does not
// exist yet.
std::string readFile(const fs::path &path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// xdotool's output; empty when it found nothing or failed.
std::string xdotool(const std::vector<std::string> &arguments)
{
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    try {
        return RunForOutput(argv, {});
    } catch (const std::runtime_error &) {
        return {};
    }
}

std::vector<Window> visibleWindows(pid_t client)
{
    std::vector<Window> windows;
    std::istringstream ids(xdotool({"search", "--onlyvisible", "--pid", std::to_string(client)}));
    for (std::string id; std::getline(ids, id);) {
        Window window{id};
        std::istringstream shell(xdotool({"getwindowgeometry", "--shell", id}));
        for (std::string line; std::getline(shell, line);) {
            if (line.rfind("WIDTH=", 0) == 0)
                window.width = std::stoi(line.substr(6));
            else if (line.rfind("HEIGHT=", 0) == 0)
                window.height = std::stoi(line.substr(7));
        }
        // A window that closes between the search and the geometry query prints no size, keeps
        // width 0 and is left out.
        if (window.width > 0)
            windows.push_back(window);
    }
    return windows;
}

// The first visible window of the client that `which` picks, within a minute.
std::optional<Window> waitForWindow(pid_t client, const auto &which)
{
    for (const auto until = steady_clock::now() + minutes(1); steady_clock::now() < until;) {
        for (const Window &window : visibleWindows(client))
            if (which(window))
                return window;
        std::this_thread::sleep_for(milliseconds(300));
    }
    return std::nullopt;
}

// Windows are told apart by size alone, so this must equal the launcher's exact size on the
// display; with any other size enterGame waits a minute and gives up.
bool isLauncher(const Window &w)
{
    return w.width == 1134 && w.height == 691;
}

bool isTrayIcon(const Window &w)
{
    return w.width <= 64;
}

// The launcher, 1134 wide, would pass the width test and has to be excluded by name. A window 65
// to 599 wide is neither tray icon nor game.
bool isGameWindow(const Window &w)
{
    return !isLauncher(w) && !isTrayIcon(w) && w.width >= 600;
}

void click(const Window &window, int x, int y, const char *button = "1")
{
    // The position is relative to the window, and --sync holds the click back until the pointer
    // has moved.
    xdotool({"mousemove", "--sync", "--window", window.id, std::to_string(x), std::to_string(y)});
    xdotool({"click", button});
}

void key(const std::string &name)
{
    xdotool({"key", "--clearmodifiers", name});
}

void activate(const Window &window)
{
    xdotool({"windowactivate", "--sync", window.id});
}

// Waits for the site's request log to hold a line starting with `request`.
bool siteLogged(const fs::path &log, const std::string &request, seconds timeout)
{
    for (const auto until = steady_clock::now() + timeout; steady_clock::now() < until;) {
        // The newline ties the match to the start of a line, so the file's very first line never
        // matches. The whole log is searched, so a request logged before the call counts at once.
        if (readFile(log).find("\n" + request) != std::string::npos)
            return true;
        std::this_thread::sleep_for(milliseconds(200));
    }
    return false;
}

int countEntries(const fs::path &folder)
{
    // With the error code given, a folder that cannot be opened yields the end iterator, and the
    // count is 0.
    std::error_code error;
    return int(std::distance(fs::directory_iterator(folder, error), fs::directory_iterator()));
}

int threadsOf(pid_t pid)
{
    const std::string status = readFile("/proc/" + std::to_string(pid) + "/status");
    // "\nThreads:" is 9 characters long, so the number starts after at + 9; stoi skips the white
    // space before it.
    const size_t at = status.find("\nThreads:");
    return at == std::string::npos ? 0 : std::stoi(status.substr(at + 9));
}

Sample sample(pid_t client, steady_clock::time_point start)
{
    // PSS divides shared pages among the processes that map them, so the sum over the tree does
    // not count them repeatedly.
    long kib = 0;
    for (const ProcessMemory &process : TreeMemory(client))
        kib += process.pssKiB;
    return {duration<double>(steady_clock::now() - start).count() / 60, kib / 1024.0,
            countEntries("/proc/" + std::to_string(client) + "/fd"), threadsOf(client)};
}

// The median of the samples taken in the minute before `minute`: a single
// sample swings by tens of MiB with the game's frames and the reloads.
Sample minuteBefore(const std::vector<Sample> &samples, double minute)
{
    std::vector<Sample> window;
    // For minute 5 this takes 3.99 to 5.01, about five samples at one every 15 s; the margins let
    // in samples taken slightly off the mark.
    for (const Sample &s : samples)
        if (s.minute > minute - 1.01 && s.minute <= minute + 0.01)
            window.push_back(s);
    // Falls back to the latest sample, so `samples` must not be empty; main adds one after its
    // loop before calling this.
    if (window.empty())
        window.push_back(samples.back());
    // With an even number of values this is the upper of the middle two: of four, index 2, the
    // third smallest.
    const auto median = [&](auto field) {
        std::vector<double> values;
        for (const Sample &s : window)
            values.push_back(double(s.*field));
        std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
        return values[values.size() / 2];
    };
    return {minute, median(&Sample::pssMiB), int(median(&Sample::fds)), int(median(&Sample::threads))};
}

Options parse(int argc, char **argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Every option takes a value, so a last argument standing alone is an error whatever its
        // name.
        if (i + 1 >= argc)
            throw std::runtime_error(arg + " needs a value");
        const std::string value = argv[++i];
        if (arg == "--client")
            options.client = value;
        else if (arg == "--site")
            options.site = value;
        else if (arg == "--work")
            options.work = value;
        else if (arg == "--port")
            options.port = std::stoi(value);
        else if (arg == "--minutes")
            options.minutes = std::max(1, std::stoi(value));
        else
            throw std::runtime_error("unknown option " + arg);
    }
    if (options.client.empty() || options.site.empty() || options.work.empty())
        throw std::runtime_error("usage: soak-run --client PATH --site PATH --work DIR [--port N] [--minutes N]");
    return options;
}

// Logs in on the launcher and enters the game; the game window.
std::optional<Window> enterGame(pid_t client, const fs::path &siteLog)
{
    const std::optional<Window> launcher = waitForWindow(client, isLauncher);
    // A visible launcher may not have its page yet, so the favicon request is awaited before any
    // input is sent.
    if (!launcher || !siteLogged(siteLog, "GET /favicon.ico", seconds(60)))
        return std::nullopt;
    activate(*launcher);
    // The click lands on a fixed point and Tab moves the focus on from there, so these steps
    // depend on the launcher's layout.
    click(*launcher, 400, 215);
    key("Tab");
    xdotool({"type", "--delay", "40", "Soak Walker"});
    key("Return");
    if (!siteLogged(siteLog, "POST /login", seconds(30)) || !siteLogged(siteLog, "GET /favicon.ico", seconds(30)))
        return std::nullopt;
    // The condition itself waits up to 3 s for the request, so input is sent again only after a
    // wait without one. After ten rounds the game window is awaited all the same.
    for (int attempt = 0; attempt < 10 && !siteLogged(siteLog, "POST /game", seconds(3)); ++attempt) {
        activate(*launcher);
        click(*launcher, 400, 215);
        key("Tab");
        key("Return");
    }
    return waitForWindow(client, isGameWindow);
}

// One turn of play: moves, aims, throws.
void play(const Window &game, int turn)
{
    static const char *moves[] = {"d", "s", "a", "w", "Right", "Down", "Left", "Up"};
    activate(game);
    // One xdotool call holds the key down for 0.4 s and releases it, so no key stays pressed
    // between turns.
    xdotool({"keydown", moves[turn % 8], "sleep", "0.4", "keyup", moves[turn % 8]});
    // The strides spread the clicks while keeping off the edges: in an 800×600 window turn 7 gives
    // x = 100 + 679 % 600 = 179 and y = 80 + 371 % 440 = 451. The max keeps the divisor positive
    // in a small window.
    click(game, 100 + (turn * 97) % std::max(1, game.width - 200), 80 + (turn * 53) % std::max(1, game.height - 160));
}

} // namespace

int main(int argc, char **argv)
{
    try {
        const Options options = parse(argc, argv);
        BecomeSubreaper();
        const fs::path work(options.work);
        const std::map<std::string, std::string> environment = HomeEnvironment((work / "home").string());

        const fs::path siteLog = work / "site.log";
        const pid_t site = Spawn({options.site, std::to_string(options.port), "--log"}, {}, siteLog);
        const pid_t client = Spawn({options.client}, environment, work / "client.log");
        const std::optional<Window> found = enterGame(client, siteLog);
        if (!found)
            throw std::runtime_error("the client did not reach the game; see " + work.string());
        Window game = *found;
        std::fprintf(stderr, "in the game; playing for %d minutes\n", options.minutes);

        std::vector<Sample> samples;
        // The clock starts once the game is reached, so the login does not count towards the
        // minutes.
        const auto start = steady_clock::now();
        auto nextSample = start;
        auto nextMinute = start + minutes(1);
        bool cacheCleared = false;
        for (int turn = 0; steady_clock::now() < start + minutes(options.minutes); ++turn) {
            if (steady_clock::now() >= nextSample) {
                samples.push_back(sample(client, start));
                const Sample &s = samples.back();
                std::printf("%5.1f min  %7.1f MiB  %4d fds  %3d threads\n", s.minute, s.pssMiB, s.fds, s.threads);
                std::fflush(stdout);
                // Counted from the planned time, not from now, so one late sample does not shift
                // those after it.
                nextSample += seconds(15);
            }
            if (steady_clock::now() >= nextMinute) {
                const int minute = int(duration_cast<minutes>(steady_clock::now() - start).count());
                activate(game);
                key("F5");
                // Odd minutes only reload the page; even ones also go through the tray.
                if (minute % 2 == 0) {
                    // F9 into the tray, a click on the tray icon back.
                    std::this_thread::sleep_for(seconds(2));
                    activate(game);
                    key("F9");
                    // A missing icon is not an error here; the wait for the game window below
                    // decides.
                    if (const std::optional<Window> icon = waitForWindow(client, isTrayIcon))
                        click(*icon, icon->width / 2, icon->height / 2);
                    // Looked up afresh, because the window may return with another id or size, and
                    // later input goes to `game`.
                    if (const std::optional<Window> back = waitForWindow(client, isGameWindow))
                        game = *back;
                    else
                        throw std::runtime_error("the game window did not come back from the tray");
                }
                // A run of 3 minutes or less ends before this is reached. The flag stops a second
                // pass within the same minute.
                if (minute == 3 && !cacheCleared) {
                    // The title bar's menu button; its third item is "清理缓存".
                    activate(game);
                    // Measured from the right edge, so the click follows the button when the
                    // window's width changes.
                    click(game, game.width - 116, 16);
                    std::this_thread::sleep_for(seconds(1));
                    key("Down");
                    key("Down");
                    key("Down");
                    key("Return");
                    cacheCleared = true;
                }
                nextMinute += minutes(1);
            }
            play(game, turn);
            // waitpid gives 0 while the client runs; its pid or -1 means there is no running child
            // left to play with.
            if (waitpid(client, nullptr, WNOHANG) != 0)
                throw std::runtime_error("the client ended during the run; see " + (work / "client.log").string());
        }
        // Taken before SIGTERM, while the process tree still exists; it marks the end of the
        // window for the last median.
        samples.push_back(sample(client, start));

        // The session's end stops the program the way a player's log-out does.
        kill(client, SIGTERM);
        int status = 0;
        const auto until = steady_clock::now() + seconds(15);
        while (waitpid(client, &status, WNOHANG) == 0 && steady_clock::now() < until)
            std::this_thread::sleep_for(milliseconds(50));
        const bool endedCleanly = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        EndTree(client);
        EndTree(site);

        const Sample first = minuteBefore(samples, 1);
        // Short runs compare against their middle: 20 minutes gives 5, 6 minutes gives 3. The
        // label below stays "5 min", but the minute used is printed beside it.
        const Sample five = minuteBefore(samples, std::min(5.0, options.minutes / 2.0));
        const Sample last = minuteBefore(samples, samples.back().minute);
        std::printf("\nmedians of the minute up to   %9s %6s %8s\n", "PSS MiB", "fds", "threads");
        for (const auto &[name, s] : {std::pair{"start (1 min)", first}, {"5 min", five}, {"end", last}})
            std::printf("%-29s %9.1f %6d %8d   (%.1f min)\n", name, s.pssMiB, s.fds, s.threads, s.minute);
        // Descriptors and threads come and go with the engine's work; a leak
        // climbs past that.
        const bool memoryHeld = last.pssMiB <= 1.15 * five.pssMiB;
        // Only growth counts: from 100 descriptors 108 still holds, 109 does not, and any drop
        // passes.
        const bool fdsFlat = last.fds <= five.fds + 8;
        const bool threadsFlat = last.threads <= five.threads + 4;
        std::printf("memory at the end %.2f x the 5-minute figure (hold <= 1.15): %s\n", last.pssMiB / five.pssMiB,
                    memoryHeld ? "held" : "FAILED");
        std::printf("descriptors %+d, threads %+d since 5 minutes (hold <= +8, +4): %s\n", last.fds - five.fds,
                    last.threads - five.threads, fdsFlat && threadsFlat ? "held" : "FAILED");
        std::printf("SIGTERM at the end: %s\n", endedCleanly ? "exit code 0" : "did NOT end cleanly");
        return memoryHeld && fdsFlat && threadsFlat && endedCleanly ? 0 : 1;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "soak-run: %s\n", error.what());
        return 2;
    }
}
