// Two or more benchmark runs side by side (one per engine, say): a Markdown
// table of the bare engine on the client's drawing path, the client, Chromium
// and the client's ratio, per measure and run.
// Usage: bench-sides LABEL=RESULTS.tsv...

#include "tools/bench/results.h"
#include "tools/bench/stats.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <stdexcept>

namespace {

// These must match the program names in the results files to the letter; a program under another
// name leaves its cells blank.
const char *const Bare = "bare, software + WebGL";
const char *const Client = "veldmoor";
const char *const Chromium = "chromium --app";

// One results file under the label given for it. Results are keyed by measure and program
// together, so a repeated pair keeps the last one read.
struct Run {
    std::string label;
    std::map<std::pair<std::string, std::string>, Result> byMeasureAndProgram;
};

// A measure or program the run lacks gives an empty cell, so runs that measured different things
// still fit in one table.
std::string cell(const Run &run, const std::string &measure, const std::string &program)
{
    const auto found = run.byMeasureAndProgram.find({measure, program});
    if (found == run.byMeasureAndProgram.end())
        return "";
    const Result &result = found->second;
    const int decimals = result.unit.empty() ? 0 : result.unit == "%" ? 2 : 1;
    return Format(result.median, decimals) + (result.unit.empty() ? "" : " " + result.unit);
}

// Prefers the ratio stored with the client's result, the median of per-round ratios, which can
// differ from the ratio of the two medians. The fallback is marked "(medians)" to keep the two
// apart: 30 for the client against 20 bare gives 1.5.
std::string ratioCell(const Run &run, const std::string &measure)
{
    const auto client = run.byMeasureAndProgram.find({measure, Client});
    if (client == run.byMeasureAndProgram.end())
        return "";
    if (client->second.ratio)
        return Format(*client->second.ratio, 2) + "×";
    // Files of older runs kept no ratio: the medians' then.
    const auto bare = run.byMeasureAndProgram.find({measure, Bare});
    // A bare median of zero cannot be divided by, so the cell stays blank.
    if (bare == run.byMeasureAndProgram.end() || bare->second.median <= 0)
        return "";
    return Format(client->second.median / bare->second.median, 2) + "× (medians)";
}

} // namespace

int main(int argc, char **argv)
{
    try {
        if (argc < 2)
            throw std::runtime_error("usage: bench-sides LABEL=RESULTS.tsv...");
        std::vector<Run> runs;
        // Keeps the measures of all runs in the order first met; the maps in the runs would give
        // them alphabetically.
        std::vector<std::string> measures;
        for (int i = 1; i < argc; ++i) {
            const std::string arg = argv[i];
            // Splits at the first equals sign, so the path may contain more of them but the label
            // may not: "a=b=c.tsv" is label "a" and file "b=c.tsv".
            const size_t equals = arg.find('=');
            if (equals == std::string::npos)
                throw std::runtime_error("not LABEL=RESULTS.tsv: " + arg);
            std::ifstream in(arg.substr(equals + 1));
            if (!in)
                throw std::runtime_error("cannot read " + arg.substr(equals + 1));
            Run run{arg.substr(0, equals), {}};
            for (const Result &result : ReadResults(in, nullptr)) {
                run.byMeasureAndProgram[{result.measure, result.program}] = result;
                if (std::find(measures.begin(), measures.end(), result.measure) == measures.end())
                    measures.push_back(result.measure);
            }
            runs.push_back(run);
        }
        // Nothing is printed until every file has been read, so an unreadable or malformed one
        // leaves no partial table on standard output.
        std::string head = "| measure |", rule = "|---|";
        for (const Run &run : runs) {
            // Four columns per run, in the order the rows below fill them. Two runs make 1 + 2 * 4
            // = 9 columns, and the rule line needs as many cells as the heading for Markdown to
            // accept the table.
            for (const char *column : {"bare", "veldmoor", "chromium", "ratio"}) {
                head += " " + run.label + ": " + column + " |";
                rule += "---|";
            }
        }
        std::cout << head << "\n" << rule << "\n";
        for (const std::string &measure : measures) {
            std::cout << "| " << measure << " |";
            for (const Run &run : runs)
                std::cout << " " << cell(run, measure, Bare) << " | " << cell(run, measure, Client) << " | "
                          << cell(run, measure, Chromium) << " | " << ratioCell(run, measure) << " |";
            std::cout << "\n";
        }
        return 0;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "bench-sides: %s\n", error.what());
        return 1;
    }
}
