#pragma once

#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

// Starts `argv` with `environment` added to this process's own, its output
// going to `logFile`; the child's pid.
pid_t Spawn(const std::vector<std::string> &argv, const std::map<std::string, std::string> &environment,
            const std::string &logFile);
// The environment that runs a program on `home` of its own (created with its
// XDG folders); without the engine's sandbox when run as root, where the
// engine refuses it.
std::map<std::string, std::string> HomeEnvironment(const std::string &home);

// Runs `argv` to its end; its standard output.
std::string RunForOutput(const std::vector<std::string> &argv, const std::map<std::string, std::string> &environment);

// `root` and every process descended from it, root first.
std::vector<pid_t> ProcessTree(pid_t root);

// The "Pss:" figure of an smaps_rollup text, in KiB; 0 without one.
long PssKiB(const std::string &smapsRollup);

// The process's command name, with the engine helper's role where it has one:
// "QtWebEngineProc (renderer)".
std::string ProcessName(pid_t pid);

struct ProcessMemory {
    pid_t pid;
    std::string name;
    long pssKiB;
};
std::vector<ProcessMemory> TreeMemory(pid_t root);

// The tree's memory as if it ran alone: every page frame any of its processes
// maps, counted once. Equals the tree's PSS when nothing outside the tree
// shares its pages; unlike PSS it does not shrink when other programs map the
// same libraries (needs root for the frame numbers).
long TreeFramesKiB(const std::vector<pid_t> &tree);

// CPU time used so far by each process of the tree (user and system, all
// threads), in clock ticks.
std::map<pid_t, long> TreeCpuTicks(pid_t root);
// Share of one core the tree used between two readings, in percent; a
// process that started in between counts from its start.
double CpuPercent(const std::map<pid_t, long> &before, const std::map<pid_t, long> &after, double seconds);
// The same share for each process of the later reading.
std::map<pid_t, double> ProcessCpuPercent(const std::map<pid_t, long> &before, const std::map<pid_t, long> &after,
                                          double seconds);

// CPU time used so far by each thread of the tree, in clock ticks, by thread
// id, with the thread's name after its process's: "veldmoor: VizCompositorTh".
struct ThreadTicks {
    std::string name;
    long ticks;
};
std::map<pid_t, ThreadTicks> TreeThreadTicks(pid_t root);
// The `count` busiest threads between two readings, busiest first, each with
// its share of one core in percent.
std::vector<std::pair<std::string, double>> BusiestThreads(const std::map<pid_t, ThreadTicks> &before,
                                                           const std::map<pid_t, ThreadTicks> &after, double seconds,
                                                           size_t count);

// CPU time the whole machine has used so far, every core and every kind but
// idle and waiting (the hypervisor's steal included), in clock ticks.
long MachineBusyTicks();
// CPU time a process has used so far (user and system, all threads), in
// clock ticks; 0 when it is gone.
long ProcessCpuTicks(pid_t pid);
// `ticks` of CPU time over `seconds` as a share of one core, in percent.
double CorePercent(long ticks, double seconds);

// Makes this process inherit the orphans of its descendants, so that EndTree
// can reap the engine's helpers after their program has gone.
void BecomeSubreaper();

// Ends the tree: TERM, then KILL for what is left after a few seconds; reaps it all.
void EndTree(pid_t root);
