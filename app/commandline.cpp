#include "app/commandline.h"

#include <QtWebEngineCore/qtwebenginecoreglobal.h>
#include <cstdio>
#include <cstring>

namespace {

constexpr const char *help = "Usage: veldmoor [--help | --version]\n"
                             "The desktop client of the browser game Veldmoor: the partner's login page in the\n"
                             "launcher window, then the game in a window of its own.\n"
                             "\n"
                             "  -h, --help     show this help and exit\n"
                             "      --version  show the version and exit\n"
                             "\n"
                             "In the game window F5 reloads the game and F9 hides it to the tray and brings it\n"
                             "back. The log is $XDG_STATE_HOME/veldmoor/veldmoor.log (by default\n"
                             "~/.local/state/veldmoor/veldmoor.log). More in veldmoor(6).\n";

} // namespace

std::optional<int> answerCommandLine(int argc, char **argv, std::int32_t channel)
{
    const auto is = [&](int i, const char *option) { return std::strcmp(argv[i], option) == 0; };
    if (argc == 1 || (argc == 3 && is(1, "-session")))
        return {};
    if (argc == 2 && (is(1, "--help") || is(1, "-h"))) {
        std::fputs(help, stdout);
        return 0;
    }
    if (argc == 2 && is(1, "--version")) {
        // Qt's and the engine's as loaded: what a report of a fault needs beside the program's own.
        std::printf("veldmoor %s, channel %d\nQt %s, Qt WebEngine %s (Chromium %s)\n", VELDMOOR_VERSION, int(channel),
                    qVersion(), qWebEngineVersion(), qWebEngineChromiumVersion());
        return 0;
    }
    for (int i = 1; i < argc; ++i) {
        if (!is(i, "--help") && !is(i, "-h") && !is(i, "--version")) {
            std::fprintf(stderr, "veldmoor: unknown argument '%s'; veldmoor --help lists the options\n", argv[i]);
            return 2;
        }
    }
    std::fputs("veldmoor: one option at a time; veldmoor --help lists them\n", stderr);
    return 2;
}
