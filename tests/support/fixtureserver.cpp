#include "tests/support/fixtureserver.h"

#include <httplib.h>

#include <chrono>
#include <stdexcept>

std::thread ServeAfterBind(httplib::Server &server)
{
    std::thread thread([&server] { server.listen_after_bind(); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!server.is_running()) {
        if (std::chrono::steady_clock::now() > deadline) {
            server.stop();
            thread.detach();
            throw std::runtime_error("fixture server did not start");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return thread;
}

std::string FixtureServer::Request::header(const std::string &name) const
{
    for (const auto &[key, value] : headers)
        if (strcasecmp(key.c_str(), name.c_str()) == 0)
            return value;
    return {};
}

FixtureServer::FixtureServer(int port) : m_server(std::make_unique<httplib::Server>())
{
    m_server->set_logger([this](const httplib::Request &req, const httplib::Response &) {
        Request r{req.method, req.target, req.path, {}, req.body};
        for (const auto &[key, value] : req.headers)
            r.headers.emplace(key, value);
        std::lock_guard lock(m_mutex);
        m_requests.push_back(std::move(r));
    });
    if (port == 0)
        m_port = m_server->bind_to_any_port("127.0.0.1");
    else if (m_server->bind_to_port("127.0.0.1", port))
        m_port = port;
    m_thread = ServeAfterBind(*m_server);
}

FixtureServer::~FixtureServer()
{
    m_server->stop();
    m_thread.join();
}

std::string FixtureServer::url(const std::string &path) const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

void FixtureServer::page(const std::string &path, const std::string &body, const std::string &contentType)
{
    handle(path, [body, contentType](const httplib::Request &, httplib::Response &res) {
        res.set_content(body, contentType.c_str());
    });
}

void FixtureServer::handle(const std::string &pattern, Handler handler)
{
    m_server->Get(pattern, handler);
    m_server->Post(pattern, handler);
}

std::vector<FixtureServer::Request> FixtureServer::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

std::vector<FixtureServer::Request> FixtureServer::requestsTo(const std::string &path) const
{
    std::vector<Request> out;
    for (auto &r : requests())
        if (r.path == path)
            out.push_back(r);
    return out;
}

void FixtureServer::clearRequests()
{
    std::lock_guard lock(m_mutex);
    m_requests.clear();
}
