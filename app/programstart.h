#pragma once

#include <QApplication>
#include <cstdint>
#include <memory>

// The program's start, up to its windows, in the one order its steps need:
// the process's environment and the engine's flags, the drawing path, the
// window system and the engine's schemes before the application object; the
// log from the first message on; Qt's translations and the caret after it.
// The program and the test programs that run its windows start through it
// alike.

// Prepares the process and makes its application object. Neither Qt nor the
// engine gets to read options from the command line (the program answers its
// own before, answerCommandLine): argv[0] only names the program. Without a
// window system to show windows on it says so and ends the process with
// status 1. Call in main before anything of Qt's, once.
// `channel` is the one the process runs, for the log's start line.
std::unique_ptr<QApplication> startProgram(char **argv, std::int32_t channel);
