#pragma once

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <QEventLoop>
#include <QSocketNotifier>

#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace vm {

// A thread that runs work for the window thread, one piece at a time, and returns what it
// returns or throws what it throws, while the window thread goes on handling its events: the
// window paints, scrolls and takes commands as a picture is stamped. The work must touch nothing
// that the events may change. Should the program be told to end meanwhile, the wait ends only
// with the work, so that what the work writes is never left half done. The thread stays for the
// next piece, so that what it makes once, such as the stamp font's glyphs, is made once.
class AsideThread {
public:
    AsideThread() = default;
    AsideThread(const AsideThread&) = delete;
    AsideThread& operator=(const AsideThread&) = delete;
    ~AsideThread();

    template <typename Work>
    auto run(Work work) -> decltype(work());

private:
    void post(std::function<void()> task);
    void serve();

    std::mutex mutex_;
    std::condition_variable posted_;
    std::function<void()> task_;
    bool ending_ = false;
    std::thread thread_;  // started with the first piece of work
};

template <typename Work>
auto AsideThread::run(Work work) -> decltype(work()) {
    // The work's end is told through an event counter rather than a queued call: the kernel
    // orders it after everything the work wrote, as the thread sanitizer sees too once the
    // counter is read.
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
    post([&] {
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
    // Whatever else may end the loop, what the work returns is taken only once it has ended.
    pollfd ended{done, POLLIN, 0};
    while (::poll(&ended, 1, -1) < 0 && errno == EINTR) {
    }
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t read = ::read(done, &count, sizeof count);
    if (error) std::rethrow_exception(error);
    return std::move(*result);
}

}  // namespace vm
