#include "tools/bench/stats.h"

#include <algorithm>
#include <cstdio>

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

std::string Format(double value, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

void Table::add(const std::string &measure, const std::string &program, const std::vector<double> &values,
                const std::string &unit, const std::vector<double> &ratios, double target)
{
    Row row{measure, program, "-", "-", "", "", ""};
    if (!values.empty()) {
        // Shares of a core go down to a tenth of a percent and below.
        const int decimals = unit.empty() ? 0 : unit == "%" ? 2 : 1;
        row.median = Format(Median(values), decimals) + (unit.empty() ? "" : " " + unit);
        row.range = Format(*std::min_element(values.begin(), values.end()), decimals) + "–"
                    + Format(*std::max_element(values.begin(), values.end()), decimals);
        if (!ratios.empty()) {
            const double ratio = Median(ratios);
            row.ratio = Format(ratio, 2) + "×";
            row.ratioRange = Format(*std::min_element(ratios.begin(), ratios.end()), 2) + "–"
                             + Format(*std::max_element(ratios.begin(), ratios.end()), 2);
            if (target > 0)
                row.verdict = (ratio <= target ? "ok, ≤ " : "MISSES ≤ ") + Format(target, 2) + "×";
        }
    }
    m_rows.push_back(row);
}

void Table::note(const std::string &measure, const std::string &text)
{
    m_rows.push_back({measure, "", text, "", "", "", ""});
}

namespace {

// Display width: the table holds a few multi-byte characters (–, ×, ≤, µ).
size_t width(const std::string &text)
{
    return size_t(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

void cell(std::ostream &out, const std::string &text, size_t columnWidth)
{
    out << text << std::string(columnWidth > width(text) ? columnWidth - width(text) : 0, ' ') << "  ";
}

} // namespace

// A program's row as printed, under `measure` (empty where the row above has it).
std::vector<std::string> Table::cellsOf(const Row &row, const std::string &measure)
{
    return {measure, row.program, row.median, row.range, row.ratio, row.ratioRange, row.verdict};
}

void Table::print(std::ostream &out) const
{
    const std::vector<std::string> heads{"measure", "program", "median", "min–max", "ratio", "ratio min–max", "target"};
    std::vector<size_t> widths;
    for (const std::string &head : heads)
        widths.push_back(width(head));
    for (const Row &row : m_rows) {
        if (row.program.empty())
            continue; // notes span the row
        const std::vector<std::string> cells = cellsOf(row, row.measure);
        for (size_t i = 0; i < widths.size(); ++i)
            widths[i] = std::max(widths[i], width(cells[i]));
    }
    for (size_t i = 0; i < heads.size(); ++i)
        cell(out, heads[i], widths[i]);
    out << "\n";
    std::string lastMeasure;
    for (const Row &row : m_rows) {
        const std::string measure = row.measure == lastMeasure ? "" : row.measure;
        lastMeasure = row.measure;
        if (row.program.empty()) {
            cell(out, measure, widths[0]);
            cell(out, "", widths[1]);
            out << row.median << "\n";
            continue;
        }
        const std::vector<std::string> cells = cellsOf(row, measure);
        for (size_t i = 0; i < widths.size(); ++i)
            cell(out, cells[i], widths[i]);
        out << "\n";
    }
}
