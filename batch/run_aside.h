#pragma once

#include <QEventLoop>
#include <QMetaObject>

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
    std::optional<decltype(work())> result;
    std::exception_ptr error;
    QEventLoop loop;
    std::thread thread([&] {
        try {
            result.emplace(work());
        } catch (...) {
            error = std::current_exception();
        }
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    thread.join();
    if (error) std::rethrow_exception(error);
    return std::move(*result);
}

}  // namespace vm
