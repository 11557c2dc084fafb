#pragma once

#include "host/commands/task_runner.h"

#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tiko::test {

// Main-thread work waits in a queue until the test drains it; background work runs on real
// threads so that tests can see it leave the main thread.
class ManualTaskRunner final : public host::TaskRunner {
public:
    ~ManualTaskRunner() override { joinBackground(); }

    void runInBackground(std::function<void()> work) override {
        std::lock_guard lock(mutex_);
        threads_.emplace_back(std::move(work));
    }
    void postToMain(std::function<void()> work) override {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(work));
    }
    void joinBackground() {
        std::vector<std::thread> threads;
        {
            std::lock_guard lock(mutex_);
            threads.swap(threads_);
        }
        for (auto& t : threads) {
            t.join();
        }
    }
    // Runs the oldest queued main-thread task, if any, so a test can interleave them.
    bool runOne() {
        joinBackground();
        std::function<void()> next;
        {
            std::lock_guard lock(mutex_);
            if (queue_.empty()) {
                return false;
            }
            next = std::move(queue_.front());
            queue_.pop_front();
        }
        next();
        return true;
    }
    // Runs queued main-thread work, including work queued while draining.
    std::size_t drain() {
        std::size_t n = 0;
        while (runOne()) {
            ++n;
        }
        return n;
    }

private:
    std::mutex mutex_;
    std::deque<std::function<void()>> queue_;
    std::vector<std::thread> threads_;
};

} // namespace tiko::test
