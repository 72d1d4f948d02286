#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace vm::bench {

// Wall time, and the CPU time of the process over the same span: on a busy machine the wall
// time also holds the waits for a processor, the CPU time does not.
struct Timing {
    double seconds = 0;
    double cpuSeconds = 0;
};

class Stopwatch {
public:
    Stopwatch() : wall_(Clock::now()), cpu_(processCpuSeconds()) {}
    Timing elapsed() const;

private:
    using Clock = std::chrono::steady_clock;
    static double processCpuSeconds();

    Clock::time_point wall_;
    double cpu_;
};

// What one measured process cost: the timing of the measured work (for a program run as a
// whole: its wall time and the CPU time of all its threads) and its peak resident memory as
// the kernel counted it (ru_maxrss).
struct ProcessCost {
    Timing timing;
    long peakKb = 0;
};

// Runs work in a forked child, so that its peak memory is its own and nothing it allocates
// outlives it. work times itself; an exception it throws, a crash or any exit but a clean one
// is thrown here as std::runtime_error.
ProcessCost runInChild(const std::function<Timing()>& work);

// Runs a program and waits for it; the seconds are the wall time from start to exit. A
// program that cannot start or ends with a failure is thrown as std::runtime_error.
ProcessCost runProgram(const std::vector<std::string>& argv);

}  // namespace vm::bench
