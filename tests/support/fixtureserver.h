#pragma once

#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

// The server's addresses and texts as Qt's.
inline QString q(const std::string &s)
{
    return QString::fromStdString(s);
}

// Runs a bound server's accept loop on a new thread and returns once the loop
// is running: stop() called before that is lost and join() would wait forever.
std::thread ServeAfterBind(httplib::Server &server);

// A real HTTP server on a port of 127.0.0.1 for tests. It serves
// the pages a test gives it and records every request it gets, so tests can
// assert on what the engine really asked for.
class FixtureServer
{
public:
    struct Request {
        std::string method;
        std::string target; // path with query
        std::string path;
        std::multimap<std::string, std::string> headers;
        std::string body;
        std::string header(const std::string &name) const;
    };
    using Handler = std::function<void(const httplib::Request &, httplib::Response &)>;

    // On `port` of 127.0.0.1 when given (a server that comes back where it was), else on a free one.
    explicit FixtureServer(int port = 0);
    ~FixtureServer();

    int port() const { return m_port; }
    std::string url(const std::string &path) const;

    // Serves a fixed body for GET and POST of a path.
    void page(const std::string &path, const std::string &body, const std::string &contentType = "text/html");
    // Any behaviour, for GET and POST of a path pattern (a regular expression).
    void handle(const std::string &pattern, Handler handler);

    std::vector<Request> requests() const;
    std::vector<Request> requestsTo(const std::string &path) const;
    void clearRequests();

private:
    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = 0;
    mutable std::mutex m_mutex;
    std::vector<Request> m_requests;
};
