#pragma once

#include <ctime>

// The CPU time of the calling thread since start(), in milliseconds: a ratio of
// two of them holds on a machine that other work shares, where wall time does not.
class ThreadCpuTimer {
public:
    ThreadCpuTimer() { start(); }
    void start() { m_start = now(); }
    double elapsedMs() const { return now() - m_start; }

private:
    static double now()
    {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
    }
    double m_start = 0;
};
