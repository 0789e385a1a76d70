#pragma once

#include <cstdint>
#include <optional>

// The program's command line, answered before anything of Qt's starts and so
// without a display: --help (-h) and --version on standard output; anything
// else is refused in a line on standard error, with status 2. The program
// takes nothing else from it (see startProgram), but for the "-session ID"
// with which an X session manager starts again the programs of a saved
// session, which starts it as usual.

// The status to end the program with once its command line is answered; none
// when it is to start.
// `channel` is the build's, for --version.
std::optional<int> answerCommandLine(int argc, char **argv, std::int32_t channel);
