// Turns the channel data file into the program's built-in, read-only table.
// Usage: channelgen DATA.tsv OUT.cpp [NUMBERS.h]. Exits non-zero with a clear
// message on a malformed table so the build stops there. NUMBERS.h, if asked
// for, lists the table's channel numbers for checks made while compiling.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Cell {
    bool present = false;
    std::string mode; // OpenInShell, OpenByPageScript, OpenInLauncher
    std::string address;
};

struct Row {
    long channel = 0;
    int line = 0;
    Cell login;
    Cell links[4];
};

[[noreturn]] void fail(const std::string &file, int line, const std::string &what)
{
    std::cerr << file << ":" << line << ": error: " << what << "\n";
    std::exit(1);
}

std::vector<std::string> splitTabs(const std::string &s)
{
    std::vector<std::string> out;
    std::string::size_type start = 0;
    for (;;) {
        const auto tab = s.find('\t', start);
        out.push_back(s.substr(start, tab - start));
        if (tab == std::string::npos)
            return out;
        start = tab + 1;
    }
}

// Numbers that must never have a row: the test mode, negatives, the numbers
// the partners gave up, and anything beyond the regular range except the five
// long numbers the partners use.
bool mayHaveRow(long n)
{
    static const std::set<long> retired{74, 87, 89, 96, 110};
    static const std::set<long> longNumbers{887, 896, 974, 989, 8110};
    if (longNumbers.count(n))
        return true;
    return n >= 1 && n <= 203 && !retired.count(n);
}

std::string cppString(const std::string &s)
{
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\' || c == '?') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20 || c >= 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\%03o", c);
            out += buf;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

Cell parseLink(const std::string &file, int line, const std::string &text)
{
    Cell cell;
    if (text == "-")
        return cell;
    const auto colon = text.find(':');
    if (colon == std::string::npos)
        fail(file, line, "link cell '" + text + "' has no MODE: prefix");
    const std::string mode = text.substr(0, colon);
    cell.address = text.substr(colon + 1);
    if (mode == "shell")
        cell.mode = "OpenInShell";
    else if (mode == "script")
        cell.mode = "OpenByPageScript";
    else if (mode == "launcher")
        cell.mode = "OpenInLauncher";
    else
        fail(file, line, "unknown open mode '" + mode + "' (use shell, script or launcher)");
    if (cell.address.empty())
        fail(file, line, "link cell '" + text + "' has an empty address");
    if (cell.mode == "OpenByPageScript" && cell.address.find_first_of("'\\\r\n") != std::string::npos)
        fail(file, line, "page-script address '" + cell.address + "' holds a quote, backslash or line break");
    cell.present = true;
    return cell;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3 && argc != 4) {
        std::cerr << "usage: channelgen DATA.tsv OUT.cpp [NUMBERS.h]\n";
        return 2;
    }
    const std::string file = argv[1];
    std::ifstream in(file, std::ios::binary);
    if (!in)
        fail(file, 0, "cannot read the channel data file");

    std::vector<Row> rows;
    std::set<long> seen;
    std::string text;
    int line = 0;
    while (std::getline(in, text)) {
        ++line;
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        if (text.empty() || text[0] == '#')
            continue;
        const auto cols = splitTabs(text);
        if (cols.size() != 6)
            fail(file, line, "expected 6 tab-separated columns, found " + std::to_string(cols.size()));
        Row row;
        row.line = line;
        std::size_t used = 0;
        try {
            row.channel = std::stol(cols[0], &used);
        } catch (...) {
            used = 0;
        }
        if (used == 0 || used != cols[0].size())
            fail(file, line, "channel number '" + cols[0] + "' is not an integer");
        if (!mayHaveRow(row.channel))
            fail(file, line, "channel " + cols[0] + " must not have a row");
        if (!seen.insert(row.channel).second)
            fail(file, line, "channel " + cols[0] + " has two rows");
        if (cols[1] != "-") {
            if (cols[1].empty())
                fail(file, line, "empty login address (write '-' for none)");
            row.login = {true, {}, cols[1]};
        }
        for (int i = 0; i < 4; ++i)
            row.links[i] = parseLink(file, line, cols[2 + i]);
        rows.push_back(row);
    }
    std::sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) { return a.channel < b.channel; });

    std::ostringstream out;
    out << "// Generated by channelgen from " << file << ". Do not edit.\n"
        << "#include \"channels/channeltable.h\"\n\n"
        << "using namespace std::string_view_literals;\n\n"
        << "namespace {\nconstexpr ChannelEntry kRows[] = {\n";
    for (const Row &r : rows) {
        out << "    {" << r.channel << ", ";
        out << (r.login.present ? cppString(r.login.address) + "sv" : std::string("std::nullopt"));
        for (const Cell &c : r.links) {
            out << ", ";
            if (c.present)
                out << "QuickLink{" << cppString(c.address) << "sv, LinkOpenMode::" << c.mode << "}";
            else
                out << "std::nullopt";
        }
        out << "},\n";
    }
    if (rows.empty())
        out << "    {0, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt},\n";
    out << "};\n} // namespace\n\n"
        << "const std::span<const ChannelEntry> ChannelTable{kRows, " << rows.size() << "};\n";

    std::ofstream o(argv[2], std::ios::binary | std::ios::trunc);
    o << out.str();
    if (!o)
        return 1;
    if (argc == 4) {
        std::ofstream numbers(argv[3], std::ios::binary | std::ios::trunc);
        numbers << "// Generated by channelgen from " << file << ". Do not edit.\n"
                << "#pragma once\n\n#include <array>\n#include <cstdint>\n\n"
                << "// The channel numbers that have a row in the channel table, in order.\n"
                << "inline constexpr std::array<std::int32_t, " << rows.size() << "> kChannelNumbers{";
        for (const Row &r : rows)
            numbers << r.channel << ", ";
        numbers << "};\n";
        if (!numbers)
            return 1;
    }
    return 0;
}
