#pragma once

#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// One program's figures for one measure of a benchmark run; min and max are
// absent where a run kept the median only, the ratio (the median of its
// rounds' ratios to the run's baseline) where it has none or was not kept.
struct Result {
    std::string measure, program, unit;
    double median = 0;
    std::optional<double> min, max, ratio;
};

// A run's results as a tab-separated file: a "# " line naming the run, a
// header line, then a line per result in the order measured.
void WriteResults(std::ostream &out, const std::string &title, const std::vector<Result> &results);
// The title and results of such a file; throws on a malformed line.
std::vector<Result> ReadResults(std::istream &in, std::string *title);

// The median and range of `values`, and the median of `ratios` when there
// are any; none when there are no values.
std::optional<Result> Summarise(const std::string &measure, const std::string &program, const std::string &unit,
                                const std::vector<double> &values, const std::vector<double> &ratios = {});
