// The benchmark's results file: written by a run, read by its chart.
#include "tools/bench/results.h"

#include "tools/bench/stats.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

namespace {

// The column order is shared by WriteResults and the field indexes in ReadResults. A header line
// is skipped only when it matches exactly; any other would be read as a result and rejected, as
// "median" is no number. A changed header therefore needs the present one kept beside it, as was
// done below.
const char *const Header = "measure\tprogram\tunit\tmedian\tmin\tmax\tratio";
// Files written before the ratio was kept.
const char *const OldHeader = "measure\tprogram\tunit\tmedian\tmin\tmax";

// Six significant digits, so 12.345678 is written as 12.3457. An absent value becomes an empty
// cell, which parseNumber turns back into an absent one.
std::string number(const std::optional<double> &value)
{
    if (!value)
        return "";
    std::ostringstream text;
    text.precision(6);
    text << *value;
    return text.str();
}

std::optional<double> parseNumber(const std::string &text, const std::string &line)
{
    if (text.empty())
        return std::nullopt;
    size_t used = 0;
    double value = 0;
    try {
        // When stod throws, `used` stays 0 and the check below rejects the text. The same check
        // catches trailing characters: "12ms" uses 2 of 4.
        value = std::stod(text, &used);
    } catch (const std::exception &) {
    }
    if (used != text.size())
        throw std::runtime_error("not a number in results line: " + line);
    return value;
}

} // namespace

void WriteResults(std::ostream &out, const std::string &title, const std::vector<Result> &results)
{
    // Names and units are written as they are, so they must hold no tabs or line breaks.
    out << "# " << title << "\n" << Header << "\n";
    for (const Result &result : results)
        out << result.measure << '\t' << result.program << '\t' << result.unit << '\t' << number(result.median) << '\t'
            << number(result.min) << '\t' << number(result.max) << '\t' << number(result.ratio) << '\n';
}

std::vector<Result> ReadResults(std::istream &in, std::string *title)
{
    std::vector<Result> results;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("# ", 0) == 0) {
            // The first title line wins, and only if the caller's string was empty. `title` may be
            // null when it is not wanted.
            if (title && title->empty())
                *title = line.substr(2);
            continue;
        }
        if (line.empty() || line == Header || line == OldHeader)
            continue;
        std::vector<std::string> fields;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, '\t');)
            fields.push_back(cell);
        // getline yields no cell after a final tab, so a line without a ratio gives 6 cells and is
        // padded to 7. Padding also makes the indexes below valid on short lines, while longer
        // ones keep their size and are rejected.
        fields.resize(std::max<size_t>(fields.size(), 7)); // empty trailing cells, or no ratio
        const std::optional<double> median = parseNumber(fields[3], line);
        if (fields.size() != 7 || fields[0].empty() || fields[1].empty() || !median)
            throw std::runtime_error("malformed results line: " + line);
        results.push_back({fields[0], fields[1], fields[2], *median, parseNumber(fields[4], line),
                           parseNumber(fields[5], line), parseNumber(fields[6], line)});
    }
    return results;
}

std::optional<Result> Summarise(const std::string &measure, const std::string &program, const std::string &unit,
                                const std::vector<double> &values, const std::vector<double> &ratios)
{
    if (values.empty())
        return std::nullopt;
    return Result{measure,
                  program,
                  unit,
                  Median(values),
                  *std::min_element(values.begin(), values.end()),
                  *std::max_element(values.begin(), values.end()),
                  ratios.empty() ? std::nullopt : std::optional<double>(Median(ratios))};
}
