#pragma once

#include <QtGlobal>

namespace suite {

// A small deterministic generator (splitmix64): the same seed gives the same demo
// database on every platform and standard library.
class DemoRandom {
public:
    explicit DemoRandom(quint64 seed) : m_state(seed) {}

    quint64 next();
    int below(int bound);                 // 0 .. bound-1
    int between(int low, int high);       // low .. high, inclusive
    bool chance(int percent);             // true percent times in a hundred
    double amount(double low, double high);  // two decimals

private:
    quint64 m_state;
};

} // namespace suite
