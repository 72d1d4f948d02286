#pragma once

// How much memory a piece of code made the process touch at its peak: the kernel's high-water
// mark of resident memory is reset first, then compared with what was resident before.

#include <QtGlobal>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>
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
    // Free memory the allocator keeps would be handed out again without counting as growth.
    ::malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";  // resets the high-water mark
    const qint64 before = statusKilobytes("VmRSS");
    f();
    return (statusKilobytes("VmHWM") - before) / 1024;
}

// The same, measured in a child process, so that memory the allocator kept from earlier work
// and hands out again does not hide part of the growth. -1 when the child could not report.
template <typename F>
qint64 peakGrowthInChildMegabytes(F&& f) {
    int channel[2];
    if (::pipe(channel) != 0) return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        const qint64 growth = peakGrowthMegabytes(f);
        const bool written = ::write(channel[1], &growth, sizeof growth) == sizeof growth;
        ::_exit(written ? 0 : 1);
    }
    ::close(channel[1]);
    qint64 growth = -1;
    if (child < 0 || ::read(channel[0], &growth, sizeof growth) != sizeof growth) growth = -1;
    ::close(channel[0]);
    if (child > 0) ::waitpid(child, nullptr, 0);
    return growth;
}

}  // namespace vm::test
