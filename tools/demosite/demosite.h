#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace httplib {
class Server;
struct Request;
} // namespace httplib

// The link the client takes as the hand-over to its game window.
std::string LoadGameLink(int port);

// The typed name as the site shows it: trimmed, at most 24 letters, never empty.
std::string PlayerName(std::string_view typed);

// The session cookie holds the player's name, hex-coded; a value that is not
// such a name gives an empty name.
std::string SessionValue(std::string_view player);
std::string PlayerOfSession(std::string_view value);

// One cookie's value from a Cookie header; empty when absent.
std::string CookieValue(std::string_view header, std::string_view name);

std::string HtmlEscape(std::string_view text);

// The template with each {{KEY}} replaced by its value, inserted as given.
std::string FillTemplate(std::string_view page, const std::vector<std::pair<std::string, std::string>> &values);

// One line of the request log: method, target and the session's player ("-" for none).
std::string RequestLogLine(const httplib::Request &request);

// Every page of the site, for a server listening on `port`.
void AddDemoSiteRoutes(httplib::Server &server, int port);
