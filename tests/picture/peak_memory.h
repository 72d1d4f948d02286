#pragma once

// How much memory a piece of code made the process touch at its peak: the kernel's high-water
// mark of resident memory is reset first, then compared with what was resident before.

#include <QtGlobal>

#include <fstream>
#include <string>

namespace vm::test {

inline qint64 statusKilobytes(const char* field) {
    std::ifstream status("/proc/self/status");
    const std::string prefix = std::string(field) + ":";
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(prefix, 0) == 0) return std::stoll(line.substr(prefix.size()));
    }
    return -1;
}

// Runs f and returns by how many MiB the peak of resident memory rose above the memory
// resident before it.
template <typename F>
qint64 peakGrowthMegabytes(F&& f) {
    std::ofstream("/proc/self/clear_refs") << "5";  // resets the high-water mark
    const qint64 before = statusKilobytes("VmRSS");
    f();
    return (statusKilobytes("VmHWM") - before) / 1024;
}

}  // namespace vm::test
