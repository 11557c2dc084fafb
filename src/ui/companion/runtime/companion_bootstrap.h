#pragma once

#include "companion_runtime.h"
#include "runtime_creation.h"

#include <functional>
#include <memory>

namespace tiko::ui {

// The companion page's start-up: reads the chosen avatar, creates the runtime with up to three
// attempts (1 s, then 2 s apart) and owns it until the page goes away.
class CompanionBootstrap {
public:
    enum class State { Idle, Loading, Ready, Failed };
    using ReadyHandler = std::function<void(CompanionRuntime&)>;

    static constexpr int kAttempts = 3;

    explicit CompanionBootstrap(const RuntimePorts& ports, ReadyHandler onReady = {});
    // Tears the page down: an attempt in progress is abandoned, a runtime is disposed.
    ~CompanionBootstrap();
    CompanionBootstrap(const CompanionBootstrap&) = delete;
    CompanionBootstrap& operator=(const CompanionBootstrap&) = delete;

    void start();

    State state() const { return state_; }
    CompanionRuntime* runtime() const { return runtime_.get(); }
    int attempts() const { return attempt_; }

private:
    std::string chosenAvatar();
    void attempt();
    void attemptFinished(Result<std::unique_ptr<CompanionRuntime>> result);

    RuntimePorts ports_;
    PageLogger log_;
    ReadyHandler onReady_;
    State state_ = State::Idle;
    std::string avatarId_;
    int attempt_ = 0;
    std::unique_ptr<RuntimeCreation> creation_;
    std::unique_ptr<CompanionRuntime> runtime_;
    TimerService::TimerId retryTimer_ = 0;
};

} // namespace tiko::ui
