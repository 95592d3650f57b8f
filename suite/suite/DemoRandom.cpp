/*
 * Derives its draws from one advancing 64-bit state, so adding or reordering calls can change
 * later values.
 */
#include "suite/DemoRandom.h"

#include <cmath>

namespace suite {

quint64 DemoRandom::next()
{
    quint64 z = (m_state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

int DemoRandom::below(int bound)
{
    // A bound of 1 or less gives 0 without advancing the state.
    return bound <= 1 ? 0 : int(next() % quint64(bound));
}

int DemoRandom::between(int low, int high)
{
    return low + below(high - low + 1);
}

bool DemoRandom::chance(int percent)
{
    return below(100) < percent;
}

double DemoRandom::amount(double low, double high)
{
    const double value = low + (high - low) * double(next() % 1000000) / 1000000.0;
    // Rounding can reach high itself: from 0 to 1, 0.999999 becomes 1.00.
    return std::round(value * 100.0) / 100.0;
}

} // namespace suite
