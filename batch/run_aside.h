#pragma once

#include <sys/eventfd.h>
#include <unistd.h>
#include <QEventLoop>
#include <QSocketNotifier>

#include <cstdint>
#include <exception>
#include <optional>
#include <thread>

namespace vm {

// Runs work on a thread of its own and returns what it returns, or throws what it throws,
// while the calling thread goes on handling its events: the window paints, scrolls and takes
// commands as a picture is stamped. The work must touch nothing that the events may change.
// Should the program be told to end meanwhile, the wait ends only with the work, so that what
// the work writes is never left half done.
template <typename Work>
auto runAside(Work work) -> decltype(work()) {
    // The work's end is told through an event counter rather than a queued call: the kernel
    // orders it after everything the work wrote, as the thread sanitizer sees too.
    const int done = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (done < 0) return work();  // no counter to be had: the window waits instead
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{done};

    std::optional<decltype(work())> result;
    std::exception_ptr error;
    QEventLoop loop;
    QSocketNotifier notifier(done, QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, &loop, &QEventLoop::quit);
    std::thread thread([&] {
        try {
            result.emplace(work());
        } catch (...) {
            error = std::current_exception();
        }
        const std::uint64_t one = 1;
        // An eventfd write of 8 bytes cannot fall short.
        [[maybe_unused]] const ssize_t written = ::write(done, &one, sizeof one);
    });
    loop.exec();
    thread.join();
    if (error) std::rethrow_exception(error);
    return std::move(*result);
}

}  // namespace vm
