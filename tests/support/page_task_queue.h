#pragma once

#include "ui/settings/sheets/slicing_job.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>

namespace tiko::test {

// The page's thread for slicing jobs: what a worker posts waits here until the test runs it.
class PageTaskQueue {
public:
    ui::sheets::SlicingJob::PostToPage poster() {
        return [this](ui::sheets::SlicingJob::Task task) {
            const std::lock_guard lock(mutex_);
            tasks_.push_back(std::move(task));
            ++everPosted_;
            posted_.notify_all();
        };
    }

    // Waits (at most 30 s) until `count` tasks were posted since the queue began.
    bool waitForPosted(std::size_t count) {
        std::unique_lock lock(mutex_);
        return posted_.wait_for(lock, std::chrono::seconds(30),
                                [this, count] { return everPosted_ >= count; });
    }

    // Waits (at most 30 s) until a task is waiting.
    bool waitForTask() {
        std::unique_lock lock(mutex_);
        return posted_.wait_for(lock, std::chrono::seconds(30), [this] { return !tasks_.empty(); });
    }

    // Runs the tasks waiting now, without waiting for more.
    void runAll() {
        std::deque<ui::sheets::SlicingJob::Task> tasks;
        {
            const std::lock_guard lock(mutex_);
            tasks.swap(tasks_);
        }
        for (auto& task : tasks) {
            task();
        }
    }

    std::size_t pending() {
        const std::lock_guard lock(mutex_);
        return tasks_.size();
    }

    // Waits for the next task, then runs it. False when nothing came.
    bool runNext() {
        ui::sheets::SlicingJob::Task task;
        {
            std::unique_lock lock(mutex_);
            if (!posted_.wait_for(lock, std::chrono::seconds(30),
                                  [this] { return !tasks_.empty(); })) {
                return false;
            }
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        task();
        return true;
    }

private:
    std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<ui::sheets::SlicingJob::Task> tasks_;
    std::size_t everPosted_ = 0;
};

} // namespace tiko::test
