#pragma once

#include <QtGlobal>

// Ends another process of this user at once, without letting it run any code
// of its own first (SIGKILL here): the way out for a page process stuck in a
// script, which no polite request reaches.
void killProcess(qint64 pid);
