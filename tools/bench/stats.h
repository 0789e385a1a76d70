#pragma once

#include <ostream>
#include <string>
#include <vector>

double Median(std::vector<double> values);
std::string Format(double value, int decimals);

// The benchmark's one table: per measure, a row per program with its median,
// min–max and its ratio to the measure's baseline (the median of the ratios
// of each round, with their min–max), checked against a target.
class Table
{
public:
    // `ratios` empty: no ratio. `target` 0: nothing to check.
    void add(const std::string &measure, const std::string &program, const std::vector<double> &values,
             const std::string &unit, const std::vector<double> &ratios, double target);
    // A line of text under the measure's rows.
    void note(const std::string &measure, const std::string &text);
    void print(std::ostream &out) const;

private:
    struct Row {
        std::string measure, program, median, range, ratio, ratioRange, verdict;
    };
    static std::vector<std::string> cellsOf(const Row &row, const std::string &measure);
    std::vector<Row> m_rows;
};
