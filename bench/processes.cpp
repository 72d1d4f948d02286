/*
 * Measures work by giving it a process of its own. runInChild forks, lets the child time its work
 * and passes the Timing back through a pipe, while runProgram forks and executes another program,
 * timing it from outside. Both end in reap, which waits for the child, throws on a signal or a
 * nonzero exit code, and takes peak memory from the kernel's usage record.
 */
#include "bench/processes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <stdexcept>

#include <ctime>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vm::bench {

namespace {

double seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

// Waits for the child and turns how it ended into a cost or an exception.
ProcessCost reap(pid_t pid, const std::string& what) {
    int status = 0;
    rusage usage{};
    // A signal arriving in this process can interrupt the wait with EINTR; the child is still
    // there, so the wait is repeated.
    while (::wait4(pid, &status, 0, &usage) < 0) {
        if (errno != EINTR) throw std::runtime_error(what + ": wait4 failed: " + std::strerror(errno));
    }
    if (WIFSIGNALED(status))
        throw std::runtime_error(what + " was killed by signal " + std::to_string(WTERMSIG(status)));
    if (WEXITSTATUS(status) != 0)
        throw std::runtime_error(what + " failed with exit code " + std::to_string(WEXITSTATUS(status)));
    // Resource usage holds no wall time, so it stays 0 here: runProgram fills in only the seconds,
    // runInChild replaces the whole timing.
    return ProcessCost{Timing{0, seconds(usage.ru_utime) + seconds(usage.ru_stime)}, usage.ru_maxrss};
}

pid_t fork(const std::string& what) {
    // Whatever this process still has buffered must not be written twice.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error(what + ": fork failed: " + std::strerror(errno));
    return pid;
}

}  // namespace

// Counts the CPU time of all threads of the process, so it can grow faster than wall time.
double Stopwatch::processCpuSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

Timing Stopwatch::elapsed() const {
    return Timing{std::chrono::duration<double>(Clock::now() - wall_).count(), processCpuSeconds() - cpu_};
}

ProcessCost runInChild(const std::function<Timing()>& work) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) throw std::runtime_error(std::string("pipe failed: ") + std::strerror(errno));
    const pid_t pid = fork("measurement");
    if (pid == 0) {
        ::close(pipeEnds[0]);
        int code = 0;
        try {
            const Timing timing = work();
            // Exit code 3 marks a timing not written whole, 2 an exception from work; reap turns
            // either into an exception in the parent.
            code = ::write(pipeEnds[1], &timing, sizeof timing) == sizeof timing ? 0 : 3;
        } catch (const std::exception& error) {
            std::fprintf(stderr, "vistamark_bench: %s\n", error.what());
            code = 2;
        }
        // _exit skips the flushing of stdio buffers that exit would do.
        std::fflush(nullptr);
        ::_exit(code);
    }
    ::close(pipeEnds[1]);
    Timing timing;
    ssize_t got;
    do got = ::read(pipeEnds[0], &timing, sizeof timing);
    while (got < 0 && errno == EINTR);
    ::close(pipeEnds[0]);
    // Reaped before the byte count is checked, so that a child's own failure is reported rather
    // than the missing time that follows from it.
    ProcessCost cost = reap(pid, "a measurement process");
    if (got != sizeof timing) throw std::runtime_error("a measurement process reported no time");
    cost.timing = timing;
    return cost;
}

ProcessCost runProgram(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    // execv finds the end of the arguments by this null pointer.
    args.push_back(nullptr);
    const Stopwatch watch;
    const pid_t pid = fork(argv.front());
    if (pid == 0) {
        ::execv(args.front(), args.data());
        // Reached only when execv failed, since on success it does not return.
        std::fprintf(stderr, "vistamark_bench: cannot run %s: %s\n", args.front(), std::strerror(errno));
        ::_exit(127);
    }
    ProcessCost cost = reap(pid, argv.front());
    cost.timing.seconds = watch.elapsed().seconds;
    return cost;
}

}  // namespace vm::bench
