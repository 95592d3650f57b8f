#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

// Console output of Google Benchmark, keeping each benchmark's CPU time and
// counters so that a program can print its goals as ratios measured in the same
// run. CPU time: the machines these run on are often shared, and the work
// measured runs on one thread. With --benchmark_repetitions the mean stands for
// the runs.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> times;
    std::map<std::string, double> realTimes;  // wall clock: for work another process does
    std::map<std::string, std::map<std::string, double>> counters;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "mean")
                continue;
            times[run.run_name.function_name] = run.GetAdjustedCPUTime();
            realTimes[run.run_name.function_name] = run.GetAdjustedRealTime();
            for (const auto& [name, counter] : run.counters)
                counters[run.run_name.function_name][name] = counter.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Time of one unit of work: the benchmark's time over its counter.
    double per(const std::string& name, const std::string& counter)
    {
        const double units = counters[name][counter];
        return units > 0 ? times[name] / units : 0;
    }

    static void print(const char* what, double ratio, double goal)
    {
        std::printf("%-66s %6.2f  (goal <= %.1f) %s\n", what, ratio, goal, ratio <= goal ? "ok" : "NOT MET");
    }

    // A figure with no goal set, printed for the record.
    static void print(const char* what, double ratio)
    {
        std::printf("%-66s %6.2f  (no goal set)\n", what, ratio);
    }

    // Ratio of wall-clock times, for work done by a server process, which the
    // program's CPU time does not see.
    void realTimeRatio(const char* what, const char* numerator, const char* denominator)
    {
        const double d = realTimes[denominator];
        print(what, d > 0 ? realTimes[numerator] / d : 0);
    }

    void ratio(const char* what, const char* numerator, const char* denominator, double goal)
    {
        const double d = times[denominator];
        print(what, d > 0 ? times[numerator] / d : 0, goal);
    }
};
