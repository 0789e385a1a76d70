#include "tools/demosite/demosite.h"

#include <httplib.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <mutex>
#include <string>

// veldmoor-demosite PORT [--log]: serves the demo partner site on
// 127.0.0.1:PORT (0 picks a free port) and prints the port it listens on;
// with --log, then one line per request answered.
int main(int argc, char **argv)
{
    const bool log = argc == 3 && std::strcmp(argv[2], "--log") == 0;
    char *end = nullptr;
    const long requested = argc == 2 || log ? std::strtol(argv[1], &end, 10) : -1;
    if (requested < 0 || *end != '\0' || requested > 65535) {
        std::cerr << "usage: veldmoor-demosite PORT [--log] (PORT 0 picks a free port)\n";
        return 2;
    }

    httplib::Server server;
    const int port = requested == 0 ? server.bind_to_any_port("127.0.0.1")
                                    : (server.bind_to_port("127.0.0.1", int(requested)) ? int(requested) : -1);
    if (port <= 0) {
        std::cerr << "veldmoor-demosite: cannot listen on 127.0.0.1:" << requested << "\n";
        return 1;
    }
    AddDemoSiteRoutes(server, port);
    std::mutex logLock;
    if (log)
        server.set_logger([&logLock](const httplib::Request &request, const httplib::Response &) {
            const std::lock_guard lock(logLock);
            std::cout << RequestLogLine(request) << std::endl;
        });
    std::cout << port << std::endl;
    return server.listen_after_bind() ? 0 : 1;
}
