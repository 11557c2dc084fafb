#pragma once

#include "task_runner.h"

#include <QObject>
#include <QThreadPool>

namespace tiko::host {

// Runs background work on a thread pool and hands results back to the thread that owns this
// object (the main thread) through its event loop.
class QtTaskRunner final : public QObject, public TaskRunner {
    Q_OBJECT
public:
    explicit QtTaskRunner(QObject* parent = nullptr);
    ~QtTaskRunner() override;

    void runInBackground(std::function<void()> work) override;
    void postToMain(std::function<void()> work) override;
    // Waits for background work still running (at shutdown).
    void waitForBackgroundWork();

private:
    QThreadPool pool_;
};

} // namespace tiko::host
