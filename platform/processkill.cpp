// Ending a process at once.
#include "platform/processkill.h"

#include <csignal>

void killProcess(qint64 pid)
{
    if (pid > 0)
        ::kill(pid_t(pid), SIGKILL);
}
