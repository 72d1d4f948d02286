#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace vm::bench {

// What one measured process cost: the seconds of the timed work, the CPU it used and its peak
// resident memory as the kernel counted it (ru_maxrss).
struct ProcessCost {
    double seconds = 0;
    double cpuSeconds = 0;
    long peakKb = 0;
};

class Stopwatch {
public:
    double seconds() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point start_ = Clock::now();
};

// Runs work in a forked child, so that its peak memory is its own and nothing it allocates
// outlives it. work times itself and returns the seconds; an exception it throws, a crash or
// any exit but a clean one is thrown here as std::runtime_error.
ProcessCost RunInChild(const std::function<double()>& work);

// Runs a program and waits for it; the seconds are the wall time from start to exit. A
// program that cannot start or ends with a failure is thrown as std::runtime_error.
ProcessCost RunProgram(const std::vector<std::string>& argv);

}  // namespace vm::bench
