// Start-up, memory, hand-over and CPU use of the client against the bare
// engine (and Chromium in app mode when given), the cache clean
// against rm -rf and the game window's title-bar refreshes; prints one table
// of medians, and writes the programs' figures to a results file when asked.
// Run it through tools/bench/run, which builds everything and gives it a display.

#include "browser/softwarewebgl.h"
#include "tools/bench/benchsite.h"
#include "tools/bench/processtree.h"
#include "tools/bench/results.h"
#include "tools/bench/stats.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <tuple>
#include <unistd.h>

namespace {

using namespace std::chrono;
namespace fs = std::filesystem;

struct Program {
    std::string name;
    std::vector<std::string> argv;
    std::map<std::string, std::string> environment;
    std::string link;   // where the login page goes for the hand-over
    bool hides = false; // F9 hides its game window
};

// One run of a program; None where the run did not get that far.
struct Reading {
    static constexpr double None = std::numeric_limits<double>::quiet_NaN();
    double startMs = None, loginRequestMs = None, loginMiB = None, gameMiB = None, loginFramesMiB = None,
           gameFramesMiB = None, handOverMs = None, paintMs = None;
    double loginCpu = None, gameCpu = None, hiddenCpu = None;
    // The game page's frames per second while the CPU was measured, and the
    // CPU time each frame took (ms).
    double gameFps = None, cpuMsPerFrame = None;
    // The lowest of the frame rates 4 s at a time over the same reading.
    double slowestFps = None;
    // While the game played: the X server's share of a core (it draws the
    // program's frames), and what the rest of the machine used beside the
    // program and the server, the hypervisor's steal included.
    double gameXServerCpu = None, gameOtherCpu = None;
};

struct Samples {
    // A reading per round, in the rounds' order.
    std::vector<Reading> rounds;
    std::vector<ProcessMemory> lastLogin, lastGame;
    // Each process's share of one core in the last run's readings, in percent.
    std::vector<std::pair<std::string, double>> lastLoginCpu, lastGameCpu, lastHiddenCpu;
    // The busiest threads of the tree while the game played, in the last run.
    std::vector<std::pair<std::string, double>> lastGameThreads;

    // The figures of one measure, the rounds without it left out.
    std::vector<double> values(double Reading::*field) const
    {
        std::vector<double> found;
        for (const Reading &reading : rounds)
            if (!std::isnan(reading.*field))
                found.push_back(reading.*field);
        return found;
    }
    // Each round's figure against `base`'s of the same round, where both have one:
    // programs measured one after the other share the machine's state of the
    // moment, which moves more between rounds than between two neighbours.
    std::vector<double> ratios(double Reading::*field, const Samples &base) const
    {
        std::vector<double> found;
        for (size_t i = 0; i < rounds.size() && i < base.rounds.size(); ++i) {
            const double value = rounds[i].*field, baseline = base.rounds[i].*field;
            if (!std::isnan(value) && !std::isnan(baseline) && baseline > 0)
                found.push_back(value / baseline);
        }
        return found;
    }
};

// What the X server and the rest of the machine use while a program is
// measured, as shares of one core.
class MachineReading
{
public:
    explicit MachineReading(pid_t xServer)
        : m_xServer(xServer), m_started(steady_clock::now()), m_machine(MachineBusyTicks()),
          m_server(xServer ? ProcessCpuTicks(xServer) : 0)
    {
    }
    // The server's share and the rest's since the start, beside `programPercent`.
    std::pair<double, double> end(double programPercent) const
    {
        const double seconds = duration<double>(steady_clock::now() - m_started).count();
        const double machine = CorePercent(MachineBusyTicks() - m_machine, seconds);
        const double server = m_xServer ? CorePercent(ProcessCpuTicks(m_xServer) - m_server, seconds) : 0;
        return {server, std::max(0.0, machine - server - programPercent)};
    }

private:
    pid_t m_xServer;
    steady_clock::time_point m_started;
    long m_machine;
    long m_server;
};

struct Options {
    std::string client, bare, chromium, cacheTool, titleTool, work;
    std::string pixiScript;       // the game page is a fixed WebGL scene of PixiJS
    std::string results, runName; // the results file, and the run's name in it
    int port = 18793;
    int runs = 5;
    int cpuSeconds = 20;
    bool cache = true;
    bool verbose = false;
    std::string profileDir;                                    // where the last run's profiles of the game playing go
    std::vector<std::pair<std::string, std::string>> variants; // name, engine flags
    std::vector<std::pair<std::string, std::string>> builds;   // name, another build of the client
    std::vector<std::string> only;                             // measure only these programs
};

// The bare program drawing as the client does without a graphics device:
// windows and page compositing in software, WebGL on the software OpenGL.
// The client's figures are measured against it.
const std::string SoftwareBare = "bare, software + WebGL";
// The same without OpenGL at all: pages get no WebGL.
const std::string SoftwareOnlyBare = "bare, software";

// What the rest of the machine may use while a program's game plays (the
// benchmark itself, the window manager, the tray: a few percent) before the
// run is taken again, in percent of one core.
const double BusyMachinePercent = 10;
// A game drawing at 60 frames a second that falls below this for 4 s has not
// held its frame rate: the machine's limit, not the program's cost.
const double HeldFrameRate = 57;

double mib(const std::vector<ProcessMemory> &tree)
{
    long kib = 0;
    for (const ProcessMemory &process : tree)
        kib += process.pssKiB;
    return kib / 1024.0;
}

// A program's name as a file name: its letters and digits, the rest as dashes.
std::string fileNameOf(const std::string &name)
{
    std::string file = name;
    for (char &c : file)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '-';
    return file;
}

std::map<std::string, std::string> homeFor(const std::string &work, const std::string &name)
{
    return HomeEnvironment((fs::path(work) / "homes" / name).string());
}

// The tree's share of one core over `seconds` from now, in percent; each
// process's share goes to `perProcess` when given, the busiest threads' to
// `threads`.
double measureCpu(pid_t pid, int seconds, std::vector<std::pair<std::string, double>> *perProcess = nullptr,
                  std::vector<std::pair<std::string, double>> *threads = nullptr)
{
    const auto started = steady_clock::now();
    const std::map<pid_t, ThreadTicks> threadsBefore = threads ? TreeThreadTicks(pid) : std::map<pid_t, ThreadTicks>{};
    const std::map<pid_t, long> before = TreeCpuTicks(pid);
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const std::map<pid_t, long> after = TreeCpuTicks(pid);
    const double elapsed = duration<double>(steady_clock::now() - started).count();
    if (threads)
        *threads = BusiestThreads(threadsBefore, TreeThreadTicks(pid), elapsed, 6);
    if (!perProcess)
        return CpuPercent(before, after, elapsed);
    perProcess->clear();
    double total = 0;
    for (const auto &[process, share] : ProcessCpuPercent(before, after, elapsed)) {
        perProcess->emplace_back(ProcessName(process), share);
        total += share;
    }
    return total;
}

// Records a profile for `seconds` from now into `data`, and a summary by
// thread and library beside it; the caller measures meanwhile. Without
// `processes`, of the whole machine (the X server included, which draws every
// program's frames); with them, of those processes only.
std::thread recordProfile(const std::string &data, int seconds, const std::vector<pid_t> &processes = {})
{
    std::vector<std::string> command{"perf", "record"};
    if (processes.empty()) {
        command.push_back("--all-cpus");
    } else {
        std::string pids;
        for (const pid_t process : processes)
            pids += (pids.empty() ? "" : ",") + std::to_string(process);
        command.push_back("--pid=" + pids);
    }
    command.insert(command.end(),
                   {"--freq", "499", "--event", "cpu-clock", "--output", data, "--", "sleep", std::to_string(seconds)});
    const pid_t perf = Spawn(command, {}, data + ".log");
    return std::thread([perf, data] {
        waitpid(perf, nullptr, 0);
        std::ofstream(data + ".txt") << RunForOutput(
            {"perf", "report", "--input", data, "--stdio", "--sort", "comm,dso", "--percent-limit", "0.5"}, {});
    });
}

// Presses F9 in the program's game window, the one visible window of its own
// called "Veldmoor"; false when there is no such window. The key goes to the
// focused window in a command of its own: sent to the window found in the
// same command, it was seen to stay pressed and hide the next program's game
// window as soon as it showed.
bool pressF9(pid_t pid)
{
    try {
        RunForOutput({"xdotool", "search", "--all", "--onlyvisible", "--pid", std::to_string(pid), "--name",
                      "^Veldmoor$", "windowactivate", "--sync"},
                     {});
        RunForOutput({"xdotool", "key", "F9"}, {});
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

// One start of a program: start-up, memory and CPU at the login page,
// hand-over, then memory and CPU with the game page running, visible and,
// where the program hides it, hidden. False when the program missed a step.
bool measureOnce(BenchSite &site, const Program &program, const std::string &log, int cpuSeconds, Samples *samples,
                 const std::string &profile = {})
{
    // tools/with-display names its server.
    const char *xServer = std::getenv("VELDMOOR_XVFB_PID");
    // The login page asks for the hand-over only once the idle reading is
    // over, with a second to spare for the memory reading before it.
    const auto settle = seconds(3);
    site.prepare(program.link, samples ? settle + seconds(cpuSeconds) + seconds(1) : seconds(0));
    const auto started = steady_clock::now();
    const pid_t pid = Spawn(program.argv, program.environment, log);
    bool complete = false;
    const auto arrived = [&](const char *event, seconds timeout) {
        const auto at = site.waitFor(event, timeout);
        if (!at)
            std::fprintf(stderr, "  %s: no %s\n", program.name.c_str(), event);
        return at;
    };
    if (const auto loaded = arrived("login-loaded", seconds(60))) {
        std::this_thread::sleep_for(settle);
        const std::vector<ProcessMemory> login = TreeMemory(pid);
        const double loginFrames = TreeFramesKiB(ProcessTree(pid)) / 1024.0;
        std::vector<std::pair<std::string, double>> loginCpuPerProcess;
        const double loginCpu = samples ? measureCpu(pid, cpuSeconds, &loginCpuPerProcess) : 0;
        site.release();
        if (arrived("game-request", seconds(30)) && arrived("game-loaded", seconds(30))
            && arrived("game-painted", seconds(30))) {
            std::this_thread::sleep_for(seconds(3));
            const std::vector<ProcessMemory> game = TreeMemory(pid);
            const double gameFrames = TreeFramesKiB(ProcessTree(pid)) / 1024.0;
            complete = true;
            if (samples) {
                Reading &reading = samples->rounds.emplace_back();
                reading.startMs = duration<double, std::milli>(*loaded - started).count();
                if (const auto requested = site.waitFor("login-request", seconds(0)))
                    reading.loginRequestMs = duration<double, std::milli>(*requested - started).count();
                reading.loginMiB = mib(login);
                reading.gameMiB = mib(game);
                reading.loginFramesMiB = loginFrames;
                reading.gameFramesMiB = gameFrames;
                reading.handOverMs = site.handOverMs();
                reading.paintMs = site.paintMs();
                samples->lastLogin = login;
                samples->lastGame = game;
                reading.loginCpu = loginCpu;
                samples->lastLoginCpu = loginCpuPerProcess;
                const auto playing = BenchSite::Clock::now();
                std::thread profiling;
                if (!profile.empty())
                    profiling = recordProfile(profile, cpuSeconds);
                const MachineReading machine(xServer ? std::atoi(xServer) : 0);
                reading.gameCpu = measureCpu(pid, cpuSeconds, &samples->lastGameCpu, &samples->lastGameThreads);
                std::tie(reading.gameXServerCpu, reading.gameOtherCpu) = machine.end(reading.gameCpu);
                if (profiling.joinable())
                    profiling.join();
                if (const auto fps = site.framesPerSecond(playing, BenchSite::Clock::now()); fps && *fps > 0) {
                    reading.gameFps = *fps;
                    reading.cpuMsPerFrame = reading.gameCpu * 10 / *fps;
                }
                // The frame rate over the reading, 4 s at a time (the page reports every 2 s).
                std::string rates;
                for (int k = 0; k + 4 <= cpuSeconds; k += 4) {
                    const auto fps
                        = site.framesPerSecond(playing + seconds(k), playing + milliseconds(k * 1000 + 4600));
                    rates += " " + (fps ? Format(*fps, 0) : std::string("-"));
                    if (fps && !(*fps >= reading.slowestFps))
                        reading.slowestFps = *fps;
                }
                std::fprintf(stderr, "  frames a second, 4 s at a time:%s\n", rates.c_str());
                if (program.hides) {
                    // Measured once the page knows it is hidden, as a minimised tab does.
                    if (pressF9(pid) && arrived("game-hidden", seconds(10))) {
                        // What little a hidden game costs is the program's own:
                        // only its processes are recorded.
                        std::thread hiddenProfiling;
                        if (!profile.empty())
                            hiddenProfiling = recordProfile(profile + ".hidden", cpuSeconds, ProcessTree(pid));
                        reading.hiddenCpu = measureCpu(pid, cpuSeconds, &samples->lastHiddenCpu);
                        if (hiddenProfiling.joinable())
                            hiddenProfiling.join();
                    } else
                        std::fprintf(stderr, "  %s: the game page was not hidden by F9\n", program.name.c_str());
                }
            }
        }
    }
    if (samples && !complete)
        samples->rounds.emplace_back(); // the round's place, with nothing in it
    EndTree(pid);
    return complete;
}

void printBreakdown(const std::string &title, const std::vector<ProcessMemory> &tree)
{
    std::printf("  %s:", title.c_str());
    for (const ProcessMemory &process : tree)
        std::printf(" %s %.1f", process.name.c_str(), process.pssKiB / 1024.0);
    std::printf(" (MiB)\n");
}

void printCpuBreakdown(const std::string &title, const std::vector<std::pair<std::string, double>> &shares)
{
    if (shares.empty())
        return;
    std::printf("  CPU, %s:", title.c_str());
    for (const auto &[name, share] : shares)
        std::printf(" %s %.2f", name.c_str(), share);
    std::printf(" (%% of one core)\n");
}

// The two sides of an option's NAME=VALUE; `form` names them in the error.
std::pair<std::string, std::string> nameAndValue(const std::string &option, const std::string &text, const char *form)
{
    const size_t equals = text.find('=');
    if (equals == std::string::npos)
        throw std::runtime_error(option + " takes " + form);
    return {text.substr(0, equals), text.substr(equals + 1)};
}

Options parse(int argc, char **argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                throw std::runtime_error(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--client")
            options.client = value();
        else if (arg == "--bare")
            options.bare = value();
        else if (arg == "--chromium")
            options.chromium = value();
        else if (arg == "--cache-tool")
            options.cacheTool = value();
        else if (arg == "--title-tool")
            options.titleTool = value();
        else if (arg == "--webgl-scene")
            // PATH of PixiJS's script: the game page becomes a fixed WebGL scene.
            options.pixiScript = value();
        else if (arg == "--results")
            options.results = value();
        else if (arg == "--run-name")
            options.runName = value();
        else if (arg == "--work")
            options.work = value();
        else if (arg == "--port")
            options.port = std::stoi(value());
        else if (arg == "--runs")
            options.runs = std::max(1, std::stoi(value()));
        else if (arg == "--cpu-seconds")
            options.cpuSeconds = std::max(1, std::stoi(value()));
        else if (arg == "--no-cache")
            options.cache = false;
        else if (arg == "--verbose")
            options.verbose = true;
        else if (arg == "--profile")
            options.profileDir = value();
        else if (arg == "--variant")
            // NAME=ENGINE FLAGS: the client once more, with these engine flags.
            options.variants.push_back(nameAndValue(arg, value(), "NAME=FLAGS"));
        else if (arg == "--only")
            // NAME: only this program (repeated: these), by its name in the table.
            options.only.push_back(value());
        else if (arg == "--compare")
            // NAME=PATH: another build of the client (before a change, say), measured in the same runs.
            options.builds.push_back(nameAndValue(arg, value(), "NAME=PATH"));
        else
            throw std::runtime_error("unknown option " + arg);
    }
    if (options.client.empty() || options.bare.empty() || options.work.empty())
        throw std::runtime_error("usage: bench-run --client PATH --bare PATH --work DIR [--chromium PATH]"
                                 " [--cache-tool PATH] [--title-tool PATH] [--webgl-scene PATH] [--port N] [--runs N]"
                                 " [--cpu-seconds N] [--results PATH [--run-name TEXT]]"
                                 " [--variant NAME=FLAGS]... [--compare NAME=PATH]... [--only NAME]... [--no-cache]"
                                 " [--verbose] [--profile DIR]");
    return options;
}

std::vector<Program> programsOf(const Options &options)
{
    const std::string origin = "http://127.0.0.1:" + std::to_string(options.port);
    const std::string login = origin + "/login";
    const std::string game = origin + "/game?server=1";
    std::vector<Program> programs;
    programs.push_back({"bare", {options.bare, login}, homeFor(options.work, "bare"), game});
    // The same rendering as the client chooses without a graphics device: the like-for-like floor.
    Program software{SoftwareBare, {options.bare, login}, homeFor(options.work, "bare-software-webgl"), game};
    software.environment["QT_QUICK_BACKEND"] = "software";
    software.environment["QTWEBENGINE_CHROMIUM_FLAGS"] = softwareWebGLFlags().join(QLatin1Char(' ')).toStdString();
    programs.push_back(software);
    // And the lighter path without OpenGL, what the WebGL costs.
    Program softwareOnly{SoftwareOnlyBare, {options.bare, login}, homeFor(options.work, "bare-software"), game};
    softwareOnly.environment["QT_QUICK_BACKEND"] = "software";
    softwareOnly.environment["QT_XCB_GL_INTEGRATION"] = "none";
    programs.push_back(softwareOnly);
    // A client build: its login page hands over through the load-game link, and F9 hides its game.
    const auto client = [&](const std::string &name, const std::string &path) {
        return Program{name, {path}, homeFor(options.work, name), "client://loadgame|" + game, true};
    };
    programs.push_back(client("veldmoor", options.client));
    for (const auto &[name, flags] : options.variants) {
        Program variant = client(name, options.client);
        variant.environment["QTWEBENGINE_CHROMIUM_FLAGS"] = flags;
        programs.push_back(variant);
    }
    for (const auto &[name, path] : options.builds)
        programs.push_back(client(name, path));
    if (!options.chromium.empty()) {
        const fs::path profile = fs::path(options.work) / "homes" / "chromium" / "profile";
        std::vector<std::string> argv{options.chromium,
                                      "--app=" + login,
                                      "--user-data-dir=" + profile.string(),
                                      "--no-first-run",
                                      "--no-default-browser-check",
                                      "--password-store=basic",
                                      "--window-size=681,366"};
        if (geteuid() == 0)
            argv.push_back("--no-sandbox");
        // Its GPU blocklist refuses WebGL on a software rasteriser too.
        if (!options.pixiScript.empty())
            argv.push_back("--ignore-gpu-blocklist");
        programs.push_back({"chromium --app", argv, homeFor(options.work, "chromium"), game});
    }
    if (options.only.empty())
        return programs;
    std::vector<Program> chosen;
    for (const std::string &name : options.only) {
        const auto named = std::find_if(programs.begin(), programs.end(),
                                        [&](const Program &program) { return program.name == name; });
        if (named == programs.end())
            throw std::runtime_error("--only: no program called \"" + name + "\"");
        chosen.push_back(*named);
    }
    return chosen;
}

// Lines of numbers from a helper's output.
std::vector<std::vector<double>> numberLines(const std::string &output)
{
    std::vector<std::vector<double>> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::vector<double> numbers;
        for (double n; fields >> n;)
            numbers.push_back(n);
        if (!numbers.empty())
            lines.push_back(numbers);
    }
    return lines;
}

} // namespace

int main(int argc, char **argv)
{
    try {
        const Options options = parse(argc, argv);
        BecomeSubreaper();
        fs::create_directories(fs::path(options.work) / "logs");
        if (!options.profileDir.empty())
            fs::create_directories(options.profileDir);
        BenchSite site(options.port, options.pixiScript);
        const std::vector<Program> programs = programsOf(options);
        std::map<std::string, Samples> samples;

        for (const Program &program : programs) {
            const std::string log = (fs::path(options.work) / "logs" / (program.name + ".log")).string();
            std::fprintf(stderr, "warming up %s\n", program.name.c_str());
            if (!measureOnce(site, program, log, options.cpuSeconds, nullptr))
                throw std::runtime_error(program.name + " did not reach the game page; see " + log);
        }
        int busyRuns = 0; // kept though the machine stayed busy
        // Each round starts with the next program, so that none always follows the same one.
        for (int run = 0; run < options.runs; ++run) {
            for (size_t k = 0; k < programs.size(); ++k) {
                const Program &program = programs[(k + size_t(run)) % programs.size()];
                const std::string log = (fs::path(options.work) / "logs" / (program.name + ".log")).string();
                std::fprintf(stderr, "run %d/%d: %s\n", run + 1, options.runs, program.name.c_str());
                std::string profile;
                if (!options.profileDir.empty() && run + 1 == options.runs)
                    profile = (fs::path(options.profileDir) / (fileNameOf(program.name) + ".perf")).string();
                Samples &taken = samples[program.name];
                // A run during which the rest of the machine was busy is taken again, twice at most
                // (perf, recording, is that rest itself).
                for (int attempt = 1;; ++attempt) {
                    if (!measureOnce(site, program, log, options.cpuSeconds, &taken, profile)) {
                        std::fprintf(stderr, "  %s missed a step; run left out\n", program.name.c_str());
                        break;
                    }
                    const Reading &reading = taken.rounds.back();
                    if (!std::isnan(reading.cpuMsPerFrame))
                        std::fprintf(stderr,
                                     "  %.1f ms a frame at %.1f fps; first paint after %.0f ms; X server %.1f %%,"
                                     " the rest of the machine %.1f %%\n",
                                     reading.cpuMsPerFrame, reading.gameFps, reading.paintMs, reading.gameXServerCpu,
                                     reading.gameOtherCpu);
                    if (!profile.empty() || !(reading.gameOtherCpu > BusyMachinePercent))
                        break;
                    if (attempt == 3) {
                        ++busyRuns;
                        break;
                    }
                    std::fprintf(stderr, "  the rest of the machine was busy: the run is taken again\n");
                    taken.rounds.pop_back();
                }
            }
        }

        Table table;
        std::vector<Result> results;
        const auto add = [&](const std::string &measure, const std::string &program, const std::vector<double> &values,
                             const std::string &unit, const std::vector<double> &ratios, double target) {
            table.add(measure, program, values, unit, ratios, target);
            if (const auto result = Summarise(measure, program, unit, values, ratios))
                results.push_back(*result);
        };
        const auto rows = [&](const std::string &measure, double Reading::*field, const char *unit, double target) {
            const Samples &base = samples[SoftwareBare];
            for (const Program &program : programs) {
                const Samples &taken = samples[program.name];
                add(measure, program.name, taken.values(field), unit, taken.ratios(field, base),
                    program.name == SoftwareBare ? 0 : target);
            }
        };
        // A limit of its own, not a ratio: a share of one core.
        const auto limit = [&](const std::string &measure, double Reading::*field, double percent) {
            for (const Program &program : programs) {
                const std::vector<double> values = samples[program.name].values(field);
                if (program.hides && !values.empty())
                    table.note(measure, program.name + ": " + (Median(values) <= percent ? "ok" : "MISSES") + " ≤ "
                                            + Format(percent, 1) + " % of one core");
            }
        };
        // Where start-up goes: up to the login page's request, then the page itself.
        rows("start-up to login page request", &Reading::loginRequestMs, "ms", 0);
        rows("start-up to login page loaded", &Reading::startMs, "ms", 1.05);
        rows("memory (PSS, tree) at login", &Reading::loginMiB, "MiB", 1.00);
        rows("memory (PSS, tree) in game", &Reading::gameMiB, "MiB", 1.00);
        // Other programs on the machine mapping the same libraries lower PSS; frame counts do not move.
        if (geteuid() == 0) {
            rows("memory (own frames) at login", &Reading::loginFramesMiB, "MiB", 1.00);
            rows("memory (own frames) in game", &Reading::gameFramesMiB, "MiB", 1.00);
        }
        rows("navigation to game request", &Reading::handOverMs, "ms", 1.10);
        rows("navigation to game page's first paint", &Reading::paintMs, "ms", 1.10);
        const std::string window = std::to_string(options.cpuSeconds) + " s";
        rows("CPU, login page idle, " + window, &Reading::loginCpu, "%", 0);
        limit("CPU, login page idle, " + window, &Reading::loginCpu, 0.5);
        rows("CPU, game playing, " + window, &Reading::gameCpu, "%", 1.05);
        rows("frames per second, game playing", &Reading::gameFps, "fps", 0);
        rows("frames per second, slowest 4 s of the game playing", &Reading::slowestFps, "fps", 0);
        for (const Program &program : programs) {
            const std::vector<double> slowest = samples[program.name].values(&Reading::slowestFps);
            if (!slowest.empty() && *std::min_element(slowest.begin(), slowest.end()) < HeldFrameRate)
                table.note("frames per second, slowest 4 s of the game playing",
                           program.name + ": fell below " + Format(HeldFrameRate, 0)
                               + " fps: the CPU a frame swings with the frame rate (a smaller --screen holds it)");
        }
        rows("CPU per frame, game playing", &Reading::cpuMsPerFrame, "ms", 1.00);
        rows("CPU of the X server, game playing", &Reading::gameXServerCpu, "%", 0);
        rows("CPU of the rest of the machine, game playing", &Reading::gameOtherCpu, "%", 0);
        if (busyRuns > 0)
            table.note("CPU of the rest of the machine, game playing",
                       std::to_string(busyRuns) + " runs kept with the rest of the machine above "
                           + Format(BusyMachinePercent, 0) + " % of one core three times: a busy machine");
        // The bare programs have no F9.
        for (const Program &program : programs)
            if (program.hides)
                add("CPU, game hidden with F9, " + window, program.name,
                    samples[program.name].values(&Reading::hiddenCpu), "%", {}, 0);
        limit("CPU, game hidden with F9, " + window, &Reading::hiddenCpu, 0.5);

        if (!options.results.empty()) {
            std::ofstream out(options.results);
            WriteResults(out, options.runName.empty() ? "Benchmark run" : options.runName, results);
            if (!out.flush())
                throw std::runtime_error("cannot write " + options.results);
        }

        if (options.cache && !options.cacheTool.empty()) {
            std::fprintf(stderr, "cache clean against rm -rf\n");
            const auto lines = numberLines(
                RunForOutput({options.cacheTool, std::to_string(options.runs)}, homeFor(options.work, "cache")));
            std::map<int, std::pair<std::vector<double>, std::vector<double>>> byCount; // rm, DeleteIECache
            for (const auto &line : lines)
                if (line.size() == 3) {
                    byCount[int(line[0])].first.push_back(line[2]);
                    byCount[int(line[0])].second.push_back(line[1]);
                }
            double firstPerEntry = 0;
            for (const auto &[count, times] : byCount) {
                const std::string measure = "cache clean, " + std::to_string(count) + " entries";
                std::vector<double> ratios;
                for (size_t i = 0; i < times.first.size(); ++i)
                    if (times.first[i] > 0)
                        ratios.push_back(times.second[i] / times.first[i]);
                table.add(measure, "rm -rf", times.first, "ms", std::vector<double>(times.first.size(), 1.0), 0);
                table.add(measure, "DeleteIECache", times.second, "ms", ratios, 2.0);
                const double perEntry = Median(times.second) / count;
                if (firstPerEntry == 0)
                    firstPerEntry = perEntry;
                table.note(measure, "DeleteIECache per entry " + Format(perEntry * 1000, 1) + " µs ("
                                        + Format(perEntry / firstPerEntry, 2) + "× the smallest count's), rm -rf "
                                        + Format(Median(times.first) / count * 1000, 1) + " µs");
            }
        }
        if (!options.titleTool.empty()) {
            std::fprintf(stderr, "title bar under a paint storm\n");
            const auto lines = numberLines(
                RunForOutput({options.titleTool, std::to_string(options.runs)}, homeFor(options.work, "titlebar")));
            std::vector<double> refreshes, shortest;
            for (const auto &line : lines)
                if (line.size() == 3) {
                    refreshes.push_back(line[0]);
                    shortest.push_back(line[2]);
                }
            table.add("title bar, 2 s paint storm", "refreshes", refreshes, "", {}, 0);
            table.add("title bar, 2 s paint storm", "shortest gap", shortest, "ms", {}, 0);
            table.note("title bar, 2 s paint storm",
                       // The counter runs on a millisecond tick: 99.x ms gaps are 100 ticks.
                       std::string("at most one per 100 ms: ")
                           + (!shortest.empty() && *std::min_element(shortest.begin(), shortest.end()) >= 99
                                      && *std::max_element(refreshes.begin(), refreshes.end()) <= 21
                                  ? "yes"
                                  : "NO"));
        }

        std::printf("%d runs each, alternating; ratio = the median over the rounds of each round's figure against"
                    " \"%s\"'s in the same round (\"bare\": its default rendering); CPU in %% of one core, whole"
                    " process tree; game page: %s, the same frames in every program\n",
                    options.runs, SoftwareBare.c_str(),
                    options.pixiScript.empty() ? "the demo game" : "a fixed PixiJS WebGL scene");
        table.print(std::cout);
        std::printf("busiest threads while the game played, last run (%% of one core)\n");
        for (const Program &program : programs) {
            std::printf("  %s:", program.name.c_str());
            const char *separator = " ";
            for (const auto &[thread, share] : samples[program.name].lastGameThreads) {
                std::printf("%s%s %.1f", separator, thread.c_str(), share);
                separator = ", ";
            }
            std::printf("\n");
        }
        if (options.verbose)
            for (const Program &program : programs) {
                std::printf("%s, last run, PSS and CPU per process\n", program.name.c_str());
                printBreakdown("login", samples[program.name].lastLogin);
                printBreakdown("game", samples[program.name].lastGame);
                printCpuBreakdown("login page idle", samples[program.name].lastLoginCpu);
                printCpuBreakdown("game playing", samples[program.name].lastGameCpu);
                printCpuBreakdown("game hidden", samples[program.name].lastHiddenCpu);
            }
        return 0;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "bench-run: %s\n", error.what());
        return 1;
    }
}
