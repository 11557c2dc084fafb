#pragma once

#include "companion_runtime.h"
#include "ui/shared/page/lifetime.h"

#include <functional>
#include <memory>
#include <string>

namespace tiko::ui {

// One attempt at creating and starting the runtime: the avatar (falling back to "tobble"),
// the displays (waiting up to 60 s for one), the window, then the modules. Destroying it
// abandons the attempt; late answers are ignored.
class RuntimeCreation {
public:
    using Done = std::function<void(Result<std::unique_ptr<CompanionRuntime>>)>;

    static constexpr int kDisplayAttempts = 60;
    static constexpr std::int64_t kDisplayRetryMs = 1000;

    RuntimeCreation(const RuntimePorts& ports, std::string avatarId, Done done);
    ~RuntimeCreation();
    RuntimeCreation(const RuntimeCreation&) = delete;
    RuntimeCreation& operator=(const RuntimeCreation&) = delete;

    void begin();

private:
    // The start-up steps once the avatar, the displays and the window are known: the
    // companion size, the start display and the modules. Fails when no display can be used.
    static Result<std::unique_ptr<CompanionRuntime>>
    assemble(const RuntimePorts& ports, PreparedAvatar avatar,
             std::unique_ptr<DisplayManager> displays, const WindowGeometry& window);
    void avatarLoaded(Result<PreparedAvatar> result);
    void tryDisplays(int attempt);
    void build();
    void fail(const std::string& error);

    RuntimePorts ports_;
    PageLogger log_;
    std::string avatarId_;
    Done done_;
    std::optional<PreparedAvatar> avatar_;
    std::unique_ptr<DisplayManager> displays_;
    TimerService::TimerId timer_ = 0;
    Lifetime lifetime_;
};

} // namespace tiko::ui
