/*
 * Starts programs, measures the memory and CPU time of their whole process trees through /proc,
 * and ends them. Each measurement lists the tree afresh with ProcessTree and then reads the files
 * of each process in it. Processes may vanish between those two steps, so the readers treat a
 * missing file as empty text and their callers turn that into zero, an absent entry or a skipped
 * process. CPU figures are running totals in clock ticks: take two readings and pass both, with
 * the seconds between them, to the percentage functions. Call BecomeSubreaper before the programs
 * start, as EndTree relies on it to reap orphaned helpers.
 */
#include "tools/bench/processtree.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <unordered_set>

namespace {

// Returns an empty string when the file cannot be opened, which is how callers notice a process
// that has gone. It reads to the end of the stream because /proc files report a size of zero.
std::string readFile(const std::string &path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The fields of a process's or thread's stat file after the name, which may
// hold spaces and brackets: [0] is the state, [1] the parent, [11] and [12]
// the user and system time.
std::vector<std::string> statFields(const std::string &statPath)
{
    const std::string stat = readFile(statPath);
    // The name ends at the last bracket, not the first: "42 (a) b) S 1" must give "S" and "1".
    const size_t close = stat.rfind(')');
    std::vector<std::string> fields;
    if (close == std::string::npos)
        return fields;
    std::istringstream rest(stat.substr(close + 1));
    for (std::string field; rest >> field;)
        fields.push_back(field);
    return fields;
}

// The process's own stat file totals all its threads; the files under its task folder, read by
// TreeThreadTicks, hold one thread each.
std::vector<std::string> statFields(pid_t pid)
{
    return statFields("/proc/" + std::to_string(pid) + "/stat");
}

// User and system time of a stat file's fields, in clock ticks; none for a
// file that was not there.
std::optional<long> cpuTicksOf(const std::vector<std::string> &fields)
{
    if (fields.size() <= 12)
        return std::nullopt;
    return std::atol(fields[11].c_str()) + std::atol(fields[12].c_str());
}

// A comm file's name, without its line end.
std::string commOf(const std::string &path)
{
    std::string name = readFile(path);
    if (!name.empty() && name.back() == '\n')
        name.pop_back();
    return name;
}

// Gives 0 for a process that has gone. ProcessTree then files it under parent 0, which a search
// from a positive root never reaches.
pid_t parentOf(pid_t pid)
{
    const std::vector<std::string> fields = statFields(pid);
    return fields.size() > 1 ? std::atoi(fields[1].c_str()) : 0;
}

// Shared by Spawn and RunForOutput. `argv` must not be empty, and its first item is looked up in
// PATH. A failed exec is not reported here: the caller still gets a pid, and the child ends with
// status 127.
pid_t forkExec(const std::vector<std::string> &argv, const std::map<std::string, std::string> &environment, int outFd,
               int errFd)
{
    const pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        // A process group of its own keeps the child out of signals sent to this process's group,
        // such as Ctrl-C in the terminal.
        setpgid(0, 0);
        // Set after the fork, so this process's own environment stays as it was. Existing
        // variables of the same name are overwritten.
        for (const auto &[name, value] : environment)
            setenv(name.c_str(), value.c_str(), 1);
        dup2(outFd, STDOUT_FILENO);
        dup2(errFd, STDERR_FILENO);
        std::vector<char *> args;
        for (const std::string &arg : argv)
            args.push_back(const_cast<char *>(arg.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        // Not exit(), which would run the exit handlers and flush the output buffers copied from
        // the parent, printing pending output twice.
        _exit(127);
    }
    return pid;
}

} // namespace

pid_t Spawn(const std::vector<std::string> &argv, const std::map<std::string, std::string> &environment,
            const std::string &logFile)
{
    // Appending lets several programs, or one program's two output streams, share a log without
    // overwriting each other.
    const int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (log < 0)
        throw std::runtime_error("cannot write " + logFile);
    const pid_t pid = forkExec(argv, environment, log, log);
    // The child has its own copies of the descriptor. The caller now owns the pid and has to end
    // and reap it, for which EndTree serves.
    close(log);
    return pid;
}

std::map<std::string, std::string> HomeEnvironment(const std::string &home)
{
    for (const char *dir : {"data", "cache", "config", "Desktop"})
        std::filesystem::create_directories(std::filesystem::path(home) / dir);
    std::map<std::string, std::string> environment{{"HOME", home},
                                                   {"XDG_DATA_HOME", home + "/data"},
                                                   {"XDG_CACHE_HOME", home + "/cache"},
                                                   {"XDG_CONFIG_HOME", home + "/config"}};
    if (geteuid() == 0)
        environment["QTWEBENGINE_DISABLE_SANDBOX"] = "1";
    return environment;
}

std::string RunForOutput(const std::vector<std::string> &argv, const std::map<std::string, std::string> &environment)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        throw std::runtime_error("pipe failed");
    const pid_t pid = forkExec(argv, environment, pipeFds[1], STDERR_FILENO);
    // The parent's copy of the write end has to go before reading; while it is open, read() would
    // never report the end of the output.
    close(pipeFds[1]);
    std::string output;
    char buffer[4096];
    // Drain the pipe before waiting. A child with more output than the pipe holds blocks until it
    // is read, so waiting first could hang both.
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, size_t(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(argv[0] + " failed");
    return output;
}

std::vector<pid_t> ProcessTree(pid_t root)
{
    // One pass over /proc records every process under its parent, so the search below needs no
    // further file reads.
    std::multimap<pid_t, pid_t> children;
    if (DIR *proc = opendir("/proc")) {
        while (const dirent *entry = readdir(proc)) {
            // Names that are not numbers, such as "self" or "..", give 0 and are skipped.
            const pid_t pid = std::atoi(entry->d_name);
            if (pid > 0)
                children.emplace(parentOf(pid), pid);
        }
        closedir(proc);
    }
    std::vector<pid_t> tree{root};
    // Breadth-first, with the result serving as its own queue: if 100 has children 101 and 102,
    // and 101 has 103, the order is 100, 101, 102, 103. The loop goes by index because push_back
    // may move the vector's storage. The root is listed even when it no longer exists.
    for (size_t i = 0; i < tree.size(); ++i) {
        const auto [first, last] = children.equal_range(tree[i]);
        for (auto it = first; it != last; ++it)
            tree.push_back(it->second);
    }
    return tree;
}

long PssKiB(const std::string &smapsRollup)
{
    // The leading newline keeps "SwapPss:" from matching. The 5 skips "\nPss:", and atol stops at
    // the unit, so "\nPss:   1234 kB" gives 1234.
    const size_t at = smapsRollup.find("\nPss:");
    return at == std::string::npos ? 0 : std::atol(smapsRollup.c_str() + at + 5);
}

std::string ProcessName(pid_t pid)
{
    const std::string base = "/proc/" + std::to_string(pid);
    std::string name = commOf(base + "/comm");
    const std::string arguments = readFile(base + "/cmdline");
    const size_t type = arguments.find("--type=");
    if (type != std::string::npos) {
        // Up to the next argument, whether the engine kept the NULs or joined its arguments with spaces.
        const size_t end = arguments.find_first_of(std::string(" \0", 2), type);
        // The 7 is the length of "--type=". For "--type=renderer" followed by a NUL, `end` lies 15
        // after `type`, leaving 8 characters: "renderer".
        name += " (" + arguments.substr(type + 7, end == std::string::npos ? std::string::npos : end - type - 7) + ")";
    }
    return name;
}

std::vector<ProcessMemory> TreeMemory(pid_t root)
{
    std::vector<ProcessMemory> memory;
    // A process that ends after being listed stays in the result, with 0 KiB.
    for (const pid_t pid : ProcessTree(root))
        memory.push_back({pid, ProcessName(pid), PssKiB(readFile("/proc/" + std::to_string(pid) + "/smaps_rollup"))});
    return memory;
}

std::map<pid_t, long> TreeCpuTicks(pid_t root)
{
    std::map<pid_t, long> ticks;
    // A process that has gone is left out rather than entered as 0, which would make its usage
    // negative against an earlier reading.
    for (const pid_t pid : ProcessTree(root))
        if (const std::optional<long> used = cpuTicksOf(statFields(pid)))
            ticks[pid] = *used;
    return ticks;
}

std::map<pid_t, ThreadTicks> TreeThreadTicks(pid_t root)
{
    // Thread ids are unique across the system, so one flat map can hold the threads of all
    // processes.
    std::map<pid_t, ThreadTicks> threads;
    for (const pid_t pid : ProcessTree(root)) {
        const std::string process = ProcessName(pid);
        const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
        DIR *dir = opendir(tasks.c_str());
        if (!dir)
            continue;
        while (const dirent *entry = readdir(dir)) {
            const pid_t tid = std::atoi(entry->d_name);
            if (tid <= 0)
                continue;
            const std::string base = tasks + "/" + entry->d_name;
            if (const std::optional<long> used = cpuTicksOf(statFields(base + "/stat")))
                threads[tid] = {process + ": " + commOf(base + "/comm"), *used};
        }
        closedir(dir);
    }
    return threads;
}

std::vector<std::pair<std::string, double>> BusiestThreads(const std::map<pid_t, ThreadTicks> &before,
                                                           const std::map<pid_t, ThreadTicks> &after, double seconds,
                                                           size_t count)
{
    std::vector<std::pair<std::string, double>> busiest;
    for (const auto &[tid, thread] : after) {
        const auto earlier = before.find(tid);
        // A thread new since the first reading counts from zero. One that ended before the second
        // is not in `after` and so does not appear.
        const long used = thread.ticks - (earlier == before.end() ? 0 : earlier->second.ticks);
        busiest.emplace_back(thread.name, CorePercent(used, seconds));
    }
    std::stable_sort(busiest.begin(), busiest.end(), [](const auto &a, const auto &b) { return a.second > b.second; });
    // Taking the smaller size matters: resize() to a larger `count` would pad the list with
    // nameless entries.
    busiest.resize(std::min(busiest.size(), count));
    return busiest;
}

std::map<pid_t, double> ProcessCpuPercent(const std::map<pid_t, long> &before, const std::map<pid_t, long> &after,
                                          double seconds)
{
    std::map<pid_t, double> shares;
    for (const auto &[pid, ticks] : after) {
        const auto earlier = before.find(pid);
        const long used = ticks - (earlier == before.end() ? 0 : earlier->second);
        shares[pid] = CorePercent(used, seconds);
    }
    return shares;
}

double CpuPercent(const std::map<pid_t, long> &before, const std::map<pid_t, long> &after, double seconds)
{
    double total = 0;
    for (const auto &[pid, share] : ProcessCpuPercent(before, after, seconds))
        total += share;
    return total;
}

void EndTree(pid_t root)
{
    using namespace std::chrono;
    // The tree must be listed before any signal is sent. Once a parent dies its children are moved
    // to another parent and can no longer be found from the root.
    std::vector<pid_t> tree = ProcessTree(root);
    for (const pid_t pid : tree)
        kill(pid, SIGTERM);
    const auto deadline = steady_clock::now() + seconds(5);
    int status = 0;
    // waitpid gives 0 only while the root is still running, so the wait ends early once it has
    // exited and been reaped.
    while (waitpid(root, &status, WNOHANG) == 0 && steady_clock::now() < deadline)
        std::this_thread::sleep_for(milliseconds(20));
    for (const pid_t pid : tree)
        kill(pid, SIGKILL);
    waitpid(root, &status, 0);
    // The engine's helpers outlive the program for a moment; as the subreaper
    // this process inherits and reaps them.
    const auto alive = [&] {
        // Reaping comes before the check because kill(pid, 0) also succeeds for a zombie. Waiting
        // for -1 collects any child of this process, so the exit status of another child running
        // at the time is lost to its owner.
        while (waitpid(-1, &status, WNOHANG) > 0) {}
        for (const pid_t pid : tree)
            if (kill(pid, 0) == 0)
                return true;
        return false;
    };
    // The second limit is 5 seconds past the first, about 10 seconds after the TERM signals.
    while (alive() && steady_clock::now() < deadline + seconds(5))
        std::this_thread::sleep_for(milliseconds(20));
}

long MachineBusyTicks()
{
    // cpu user nice system idle iowait irq softirq steal ...
    std::istringstream line(readFile("/proc/stat"));
    std::string label;
    long user = 0, nice = 0, system = 0, idle = 0, iowait = 0, irq = 0, softirq = 0, steal = 0;
    // The first line of the file is the total over all cores, and its columns are known by
    // position only: idle and iowait are read just to reach those after them.
    line >> label >> user >> nice >> system >> idle >> iowait >> irq >> softirq >> steal;
    return user + nice + system + irq + softirq + steal;
}

long ProcessCpuTicks(pid_t pid)
{
    return cpuTicksOf(statFields(pid)).value_or(0);
}

double CorePercent(long ticks, double seconds)
{
    // With 100 ticks a second, 50 ticks over 2 seconds are 100 * 50 / 100 / 2 = 25 percent.
    // Several busy threads can take a process above 100. `seconds` must not be zero.
    return 100.0 * double(ticks) / double(sysconf(_SC_CLK_TCK)) / seconds;
}

void BecomeSubreaper()
{
    prctl(PR_SET_CHILD_SUBREAPER, 1);
}

long TreeFramesKiB(const std::vector<pid_t> &tree)
{
    // One set for the whole tree, so a frame mapped by several processes, or twice by one, counts
    // once.
    std::unordered_set<std::uint64_t> frames;
    std::vector<std::uint64_t> entries;
    for (const pid_t pid : tree) {
        const std::string base = "/proc/" + std::to_string(pid);
        const int pagemap = open((base + "/pagemap").c_str(), O_RDONLY);
        if (pagemap < 0)
            continue;
        std::istringstream maps(readFile(base + "/maps"));
        for (std::string line; std::getline(maps, line);) {
            // A line starts with a hexadecimal range, and parsing stops at the dash:
            // 00400000-0040b000 spans 0xb000 bytes, or 11 pages of 4096.
            const std::uint64_t start = std::stoull(line, nullptr, 16);
            const std::uint64_t end = std::stoull(line.substr(line.find('-') + 1), nullptr, 16);
            const std::uint64_t pages = (end - start) / 4096;
            // The kernel's vsyscall page lies beyond what pagemap can read.
            if (line.find("[vsyscall]") != std::string::npos)
                continue;
            // Reading 65536 entries at a time keeps the buffer at 512 KiB however large the
            // mapping: 300,000 pages take five reads.
            for (std::uint64_t first = 0; first < pages; first += 65536) {
                const std::uint64_t count = std::min<std::uint64_t>(65536, pages - first);
                entries.resize(count);
                // pagemap holds one 8-byte entry per virtual page, so the offset is the page
                // number times 8. A failed read gives -1, and -1 / 8 is 0, so the loop below adds
                // nothing.
                const ssize_t got = pread(pagemap, entries.data(), count * 8, off_t((start / 4096 + first) * 8));
                for (ssize_t i = 0; i < got / 8; ++i)
                    // Present pages by frame number; swapped-out pages would not count.
                    if (entries[size_t(i)] >> 63)
                        frames.insert(entries[size_t(i)] & ((1ULL << 55) - 1));
            }
        }
        close(pagemap);
    }
    return long(frames.size() * 4);
}
