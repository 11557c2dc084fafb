#pragma once

#include <functional>

namespace tiko::host {

// Runs work off the main thread and hands results back to it.
class TaskRunner {
public:
    virtual ~TaskRunner() = default;
    virtual void runInBackground(std::function<void()> work) = 0;
    virtual void postToMain(std::function<void()> work) = 0;
};

} // namespace tiko::host
