#include "tools/demosite/demosite.h"

#include "tools/demosite/pages.h"

#include <httplib.h>

namespace {

constexpr std::string_view kSessionCookie = "vm_session";
constexpr size_t kMaxNameLetters = 24;

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::string player(const httplib::Request &request)
{
    return PlayerOfSession(CookieValue(request.get_header_value("Cookie"), kSessionCookie));
}

void sendPage(httplib::Response &response, std::string_view name,
              const std::vector<std::pair<std::string, std::string>> &values = {})
{
    response.set_header("Cache-Control", "no-store");
    response.set_content(FillTemplate(EmbeddedPage(name), values), "text/html; charset=utf-8");
}

void sendAsset(httplib::Response &response, std::string_view name, const char *contentType)
{
    response.set_header("Cache-Control", "public, max-age=86400");
    response.set_content(std::string(EmbeddedPage(name)), contentType);
}

// Logs the player in and shows the lobby; `autoEnter` hands over by script.
// "Remember me" keeps the login for 30 days; without it the login is a
// session cookie, which ends with the browser, as on a shared computer.
void logIn(const httplib::Request &request, httplib::Response &response, int port, bool autoEnter)
{
    const std::string name = PlayerName(request.get_param_value("name"));
    const std::string lifetime = request.has_param("remember") ? "; Max-Age=2592000" : "";
    response.set_header("Set-Cookie", std::string(kSessionCookie) + "=" + SessionValue(name) + "; Path=/" + lifetime
                                          + "; HttpOnly; SameSite=Lax");
    sendPage(response, "lobby.html",
             {{"PLAYER", HtmlEscape(name)}, {"LOADGAME", LoadGameLink(port)}, {"AUTO", autoEnter ? "1" : "0"}});
}

} // namespace

std::string RequestLogLine(const httplib::Request &request)
{
    const std::string name = player(request);
    return request.method + " " + request.target + " session=" + (name.empty() ? "-" : name);
}

std::string LoadGameLink(int port)
{
    return "client://loadgame|http://127.0.0.1:" + std::to_string(port) + "/game?server=1";
}

std::string PlayerName(std::string_view typed)
{
    while (!typed.empty() && isBlank(typed.front()))
        typed.remove_prefix(1);
    while (!typed.empty() && isBlank(typed.back()))
        typed.remove_suffix(1);
    size_t letters = 0, end = 0;
    for (; end < typed.size(); ++end) {
        if (!isContinuationByte(typed[end]) && ++letters > kMaxNameLetters)
            break;
        if (static_cast<unsigned char>(typed[end]) < 0x20)
            return "Wanderer";
    }
    return end == 0 ? "Wanderer" : std::string(typed.substr(0, end));
}

std::string SessionValue(std::string_view player)
{
    static const char digits[] = "0123456789abcdef";
    std::string value;
    for (const unsigned char c : player) {
        value += digits[c >> 4];
        value += digits[c & 15];
    }
    return value;
}

std::string PlayerOfSession(std::string_view value)
{
    const auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    if (value.size() % 2)
        return {};
    std::string name;
    for (size_t i = 0; i < value.size(); i += 2) {
        const int high = digit(value[i]), low = digit(value[i + 1]);
        if (high < 0 || low < 0)
            return {};
        name += char(high * 16 + low);
    }
    return PlayerName(name) == name ? name : std::string();
}

std::string CookieValue(std::string_view header, std::string_view name)
{
    while (!header.empty()) {
        const size_t end = header.find(';');
        std::string_view pair = header.substr(0, end);
        while (!pair.empty() && isBlank(pair.front()))
            pair.remove_prefix(1);
        const size_t equals = pair.find('=');
        if (equals != std::string_view::npos && pair.substr(0, equals) == name)
            return std::string(pair.substr(equals + 1));
        header.remove_prefix(end == std::string_view::npos ? header.size() : end + 1);
    }
    return {};
}

std::string HtmlEscape(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string FillTemplate(std::string_view page, const std::vector<std::pair<std::string, std::string>> &values)
{
    std::string out;
    while (!page.empty()) {
        const size_t open = page.find("{{");
        const size_t close = open == std::string_view::npos ? open : page.find("}}", open);
        if (close == std::string_view::npos) {
            out += page;
            break;
        }
        out += page.substr(0, open);
        const std::string_view key = page.substr(open + 2, close - open - 2);
        for (const auto &[k, v] : values)
            if (k == key)
                out += v;
        page.remove_prefix(close + 2);
    }
    return out;
}

void AddDemoSiteRoutes(httplib::Server &server, int port)
{
    server.Get("/", [](const httplib::Request &, httplib::Response &response) { response.set_redirect("/login"); });
    server.Get("/login", [port](const httplib::Request &request, httplib::Response &response) {
        const std::string name = player(request);
        if (name.empty())
            sendPage(response, "login.html");
        else
            sendPage(response, "lobby.html",
                     {{"PLAYER", HtmlEscape(name)}, {"LOADGAME", LoadGameLink(port)}, {"AUTO", "0"}});
    });
    server.Post("/login", [port](const httplib::Request &request, httplib::Response &response) {
        logIn(request, response, port, false);
    });
    server.Post("/quick", [port](const httplib::Request &request, httplib::Response &response) {
        logIn(request, response, port, true);
    });
    server.Get("/logout", [](const httplib::Request &, httplib::Response &response) {
        response.set_header("Set-Cookie", std::string(kSessionCookie) + "=; Path=/; Max-Age=0");
        response.set_redirect("/login");
    });

    // The hand-over re-issues the Enter-game form, so the game answers POST too.
    const auto game = [](const httplib::Request &request, httplib::Response &response) {
        const std::string name = player(request);
        sendPage(response, "game.html", {{"PLAYER", HtmlEscape(name.empty() ? "Guest" : name)}});
    };
    server.Get("/game", game);
    server.Post("/game", game);

    for (const char *page : {"site", "recharge", "service", "forum"})
        server.Get(std::string("/") + page, [page](const httplib::Request &, httplib::Response &response) {
            sendPage(response, std::string(page) + ".html");
        });
    // The game tells the site once per load that the player is at the keyboard.
    server.Post("/beacon", [](const httplib::Request &, httplib::Response &response) { response.status = 204; });
    server.Get("/assets/game.js", [](const httplib::Request &, httplib::Response &response) {
        sendAsset(response, "game.js", "text/javascript; charset=utf-8");
    });
    server.Get("/assets/site.css", [](const httplib::Request &, httplib::Response &response) {
        sendAsset(response, "site.css", "text/css; charset=utf-8");
    });
}
