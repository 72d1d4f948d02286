/*
 * Keeps one worker thread that sleeps on a condition variable until post hands it a task or the
 * destructor ends it.
 */
#include "batch/aside_thread.h"

namespace vm {

AsideThread::~AsideThread() {
    {
        const std::lock_guard lock(mutex_);
        ending_ = true;
    }
    posted_.notify_one();
    if (thread_.joinable()) thread_.join();
}

void AsideThread::post(std::function<void()> task) {
    {
        const std::lock_guard lock(mutex_);
        task_ = std::move(task);
    }
    if (!thread_.joinable()) thread_ = std::thread([this] { serve(); });
    posted_.notify_one();
}

void AsideThread::serve() {
    std::unique_lock lock(mutex_);
    for (;;) {
        posted_.wait(lock, [this] { return task_ || ending_; });
        // A task still waiting when the end is flagged runs first.
        if (!task_) return;
        const std::function<void()> task = std::move(task_);
        task_ = nullptr;
        // Unlocked, so that post need not wait for the running work.
        lock.unlock();
        task();
        lock.lock();
    }
}

}  // namespace vm
