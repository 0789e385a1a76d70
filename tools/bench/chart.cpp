// Draws a benchmark results file as an SVG bar chart: per measure a bar per
// program at its median, with a whisker over the runs' min–max, each measure
// on its own scale from zero.
// Usage: bench-chart RESULTS.tsv OUT.svg

#include "tools/bench/results.h"
#include "tools/bench/stats.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

// Lengths are in SVG user units. A full-scale bar ends at 270 + 340 = 610 and its label starts 6
// further on, which leaves the label 184 units before the right edge at 800.
const int Width = 800;
const int Margin = 12;
const int BarX = 270; // the measure's and programs' names to the left
const int BarWidth = 340;
const int RowHeight = 18;
const int HeadingHeight = 22;
// The client stands out; the programs it is measured against take the others in turn.
const char *const ClientName = "veldmoor";
const char *const ClientColour = "#e07b24";
const char *const Colours[] = {"#8c8c8c", "#4f81bd", "#9dc3e6", "#59a14f", "#b07aa1", "#76b7b2", "#edc948"};

// Works on one character at a time, so the ampersands it inserts are not escaped again. The bytes
// of multi-byte UTF-8 characters pass through unchanged.
std::string escaped(const std::string &text)
{
    std::string out;
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '"')
            out += "&quot;";
        else
            out += c;
    }
    return out;
}

std::string value(double number, const std::string &unit)
{
    // Shares of a core go down to a tenth of a percent and below.
    return Format(number, unit.empty() ? 0 : unit == "%" ? 2 : 1);
}

// Only `content` is escaped. `style` goes into the tag as it stands, so it must be ready-made
// attributes with a leading space.
std::string text(int x, int y, const std::string &content, const char *style = "")
{
    std::ostringstream out;
    out << "<text x=\"" << x << "\" y=\"" << y << "\"" << style << ">" << escaped(content) << "</text>\n";
    return out.str();
}

// `content` in lines of at most about `columns` characters, broken at spaces.
std::vector<std::string> wrapped(const std::string &content, size_t columns)
{
    // Starting with one empty line keeps back() valid and gives an empty title one blank line.
    std::vector<std::string> lines{""};
    std::istringstream words(content);
    for (std::string word; words >> word;) {
        // Lengths are in bytes, and the 1 is the joining space. With 10 columns "alpha beta gamma"
        // breaks after "beta": 5 + 1 + 4 is just 10, but 10 + 1 + 5 is over. A word longer than
        // the limit gets a line of its own, uncut.
        if (!lines.back().empty() && lines.back().size() + 1 + word.size() > columns)
            lines.emplace_back();
        lines.back() += (lines.back().empty() ? "" : " ") + word;
    }
    return lines;
}

// Measures in the order first met, each with its results in file order.
std::vector<std::vector<Result>> byMeasure(const std::vector<Result> &results)
{
    std::vector<std::vector<Result>> groups;
    for (const Result &result : results) {
        // A group is created with its first result in it, so front() is valid for every group
        // searched here.
        const auto group = std::find_if(groups.begin(), groups.end(),
                                        [&](const auto &g) { return g.front().measure == result.measure; });
        if (group == groups.end())
            groups.push_back({result});
        else
            group->push_back(result);
    }
    return groups;
}

// Builds the body first, moving `y` down as it goes, because the height in the svg tag is known
// only once the last row is placed. Programs are collected over all measures, so each keeps its
// colour throughout the chart.
std::string draw(const std::string &title, const std::vector<Result> &results)
{
    std::vector<std::string> programs;
    for (const Result &result : results)
        if (std::find(programs.begin(), programs.end(), result.program) == programs.end())
            programs.push_back(result.program);
    const auto colour = [&](const std::string &program) {
        if (program == ClientName)
            return ClientColour;
        // The index is the program's place among all programs, the client included: with the
        // client first, the next program takes the second colour. After seven the colours repeat.
        const size_t index = size_t(std::find(programs.begin(), programs.end(), program) - programs.begin());
        return Colours[index % std::size(Colours)];
    };

    std::ostringstream body;
    int y = Margin + 16;
    for (const std::string &line : wrapped(title, 100)) {
        body << text(Margin, y, line, " font-size=\"13\" font-weight=\"bold\"");
        y += 17;
    }
    body << text(Margin, y, "Bars: medians; whiskers: min–max of the runs; each measure on its own scale from zero.",
                 " fill=\"#555\"");
    y += 8;
    for (const std::vector<Result> &group : byMeasure(results)) {
        y += HeadingHeight;
        const std::string &unit = group.front().unit;
        body << text(Margin, y, group.front().measure + (unit.empty() ? "" : " (" + unit + ")"),
                     " font-weight=\"bold\"");
        // The scale covers the largest maximum as well as the medians, so whiskers stay inside the
        // bar area too.
        double top = 0;
        for (const Result &result : group)
            top = std::max({top, result.median, result.max.value_or(0)});
        // Maps a figure to an x position, rounded to the nearest unit. With a top of 200, 50 gives
        // 50 / 200 * 340 = 85 and so x = 355. A group of nothing but zeros divides by 1 instead of
        // 0.
        const auto at = [&](double number) { return BarX + int(number / (top > 0 ? top : 1) * BarWidth + 0.5); };
        y += 4;
        for (const Result &result : group) {
            // The bar is 12 high in a row of 18, leaving 3 above and below; the text baseline sits
            // 4 below the middle to look centred on it.
            const int middle = y + RowHeight / 2;
            body << text(Margin + 12, middle + 4, result.program);
            body << "<rect x=\"" << BarX << "\" y=\"" << middle - 6 << "\" width=\"" << at(result.median) - BarX
                 << "\" height=\"12\" fill=\"" << colour(result.program) << "\"/>\n";
            int end = at(result.median);
            std::string label = value(result.median, result.unit) + (result.unit.empty() ? "" : " " + result.unit);
            // A result that kept only its median gets a bar and a plain label, with no whisker.
            if (result.min && result.max) {
                const int from = at(*result.min), to = at(*result.max);
                body << "<path d=\"M" << from << ' ' << middle << "H" << to << "M" << from << ' ' << middle - 5
                     << "v10M" << to << ' ' << middle - 5 << "v10\" stroke=\"#222\" fill=\"none\"/>\n";
                // The label starts after whichever reaches further, the bar or the whisker, so
                // neither runs through it.
                end = std::max(end, to);
                label += " (" + value(*result.min, result.unit) + "–" + value(*result.max, result.unit) + ")";
            }
            body << text(end + 6, middle + 4, label);
            y += RowHeight;
        }
    }
    y += Margin;

    std::ostringstream svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << Width << "\" height=\"" << y << "\" viewBox=\"0 0 "
        << Width << ' ' << y << "\" font-family=\"DejaVu Sans, Verdana, sans-serif\" font-size=\"11\">\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n"
        << body.str() << "</svg>\n";
    return svg.str();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench-chart RESULTS.tsv OUT.svg\n");
        return 2;
    }
    try {
        // The input is read and checked before the output is opened, so a missing, malformed or
        // empty results file leaves an existing chart untouched.
        std::ifstream in(argv[1]);
        if (!in)
            throw std::runtime_error(std::string("cannot read ") + argv[1]);
        std::string title;
        const std::vector<Result> results = ReadResults(in, &title);
        if (results.empty())
            throw std::runtime_error(std::string("no results in ") + argv[1]);
        std::ofstream out(argv[2]);
        out << draw(title, results);
        // This also catches a failed open, since the stream has been in a failed state since then.
        // Flushing here brings out write errors that the destructor would swallow.
        if (!out.flush())
            throw std::runtime_error(std::string("cannot write ") + argv[2]);
        return 0;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "bench-chart: %s\n", error.what());
        return 1;
    }
}
