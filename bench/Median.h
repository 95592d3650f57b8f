#pragma once

#include <algorithm>
#include <vector>

// Every figure a benchmark prints is the median of at least this many repetitions.
// A goal met on one run and missed on the next is not met; the median is what an
// ordinary run gives, whatever another program did to one repetition on a shared
// machine, where a best-of figure flatters and a mean follows the worst outlier.
namespace bench {

constexpr int kRepetitions = 5;

inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    if (values.size() % 2 == 1)
        return *middle;
    const double below = *std::max_element(values.begin(), middle);
    return (below + *middle) / 2;
}

// The median of kRepetitions (or more) calls of measure, each returning one figure.
template <typename Measure> double medianOf(Measure measure, int repetitions = kRepetitions)
{
    std::vector<double> figures;
    for (int i = 0; i < std::max(repetitions, kRepetitions); ++i)
        figures.push_back(measure());
    return median(figures);
}

} // namespace bench
