#pragma once

#include "Median.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

// Console output of Google Benchmark, keeping for each benchmark the median of its
// repetitions (bench::kRepetitions at least, see initialize) of its CPU time, wall
// clock and counters, so that a program prints its goals as ratios of medians
// measured in the same run. CPU time: the machines these run on are often shared,
// and the work measured runs on one thread. The console shows each benchmark's
// aggregates (mean, median, spread) rather than every repetition.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> times;
    std::map<std::string, double> realTimes;  // wall clock: for work another process does
    std::map<std::string, std::map<std::string, double>> counters;

    // benchmark::Initialize with at least bench::kRepetitions repetitions of every
    // benchmark, whatever the command line asks.
    static void initialize(int* argc, char** argv)
    {
        static std::vector<char*> arguments;
        static std::string repetitions = "--benchmark_repetitions=" + std::to_string(bench::kRepetitions);
        arguments.assign(argv, argv + *argc);
        bool given = false;
        for (char*& argument : arguments) {
            const char* const flag = "--benchmark_repetitions=";
            if (std::strncmp(argument, flag, std::strlen(flag)) != 0)
                continue;
            given = true;
            if (std::atoi(argument + std::strlen(flag)) < bench::kRepetitions)
                argument = repetitions.data();
        }
        if (!given)
            arguments.insert(arguments.begin() + (arguments.empty() ? 0 : 1), repetitions.data());
        arguments.push_back(nullptr);
        *argc = int(arguments.size()) - 1;
        benchmark::Initialize(argc, arguments.data());
    }

    // The repetitions of a benchmark come in one call, their aggregates in another.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        std::map<std::string, std::vector<const Run*>> repetitions;
        std::vector<Run> shown;
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                repetitions[run.run_name.function_name].push_back(&run);
            if (run.run_type == Run::RT_Aggregate || run.repetitions <= 1)
                shown.push_back(run);
        }
        for (const auto& [name, each] : repetitions)
            keepMedians(name, each);
        if (!shown.empty())
            ConsoleReporter::ReportRuns(shown);
    }

    // Time of one unit of work: the benchmark's time over its counter.
    double per(const std::string& name, const std::string& counter)
    {
        const double units = counters[name][counter];
        return units > 0 ? times[name] / units : 0;
    }

    static void print(const char* what, double ratio, double goal)
    {
        if (!(ratio > 0)) {
            std::printf("%-66s   not measured  (goal <= %.1f)\n", what, goal);
            return;
        }
        std::printf("%-66s %6.2f  (goal <= %.1f) %s, medians of %d runs\n", what, ratio, goal,
                    ratio <= goal ? "ok" : "NOT MET", m_repetitions);
    }

    // A figure with no goal set, printed for the record.
    static void print(const char* what, double ratio)
    {
        std::printf("%-66s %6.2f  (no goal set), medians of %d runs\n", what, ratio, m_repetitions);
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

private:
    static inline int m_repetitions = 0;  // the most runs of any benchmark reported

    void keepMedians(const std::string& name, const std::vector<const Run*>& each)
    {
        std::vector<double> cpu, real;
        std::map<std::string, std::vector<double>> values;
        for (const Run* run : each) {
            cpu.push_back(run->GetAdjustedCPUTime());
            real.push_back(run->GetAdjustedRealTime());
            for (const auto& [counter, value] : run->counters)
                values[counter].push_back(value.value);
        }
        m_repetitions = std::max(m_repetitions, int(each.size()));
        times[name] = bench::median(cpu);
        realTimes[name] = bench::median(real);
        for (const auto& [counter, figures] : values)
            counters[name][counter] = bench::median(figures);
    }
};
