#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>

// Console output of Google Benchmark that keeps the median CPU time of each
// benchmark run with repetitions: one slow repetition on a shared machine moves
// a mean, not a median.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> medians;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians[run.run_name.function_name] = run.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};
