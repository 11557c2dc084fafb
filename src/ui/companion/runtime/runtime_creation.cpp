#include "runtime_creation.h"

#include "ui/shared/characters/avatar_registry.h"

namespace tiko::ui {

RuntimeCreation::RuntimeCreation(const RuntimePorts& ports, std::string avatarId, Done done)
    : ports_(ports)
    , log_("APP", ports.sink)
    , avatarId_(std::move(avatarId))
    , done_(std::move(done)) {}

RuntimeCreation::~RuntimeCreation() {
    if (timer_ != 0) {
        ports_.timers.cancel(timer_);
    }
}

void RuntimeCreation::begin() {
    std::weak_ptr<bool> alive = alive_;
    ports_.avatars.loadAvatar(avatarId_, [this, alive](Result<PreparedAvatar> result) {
        if (alive.expired()) {
            return;
        }
        if (result) {
            avatarLoaded(std::move(result));
            return;
        }
        log_.error("Avatar \"" + avatarId_ + "\" could not be loaded",
                   PageError{"Error", result.error()});
        if (avatarId_ == kDefaultAvatarId) {
            fail("The default avatar \"tobble\" could not be loaded");
            return;
        }
        log_.warn("Falling back to \"tobble\"");
        ports_.avatars.loadAvatar(kDefaultAvatarId, [this, alive](Result<PreparedAvatar> r) {
            if (!alive.expired()) {
                avatarLoaded(std::move(r));
            }
        });
    });
}

void RuntimeCreation::avatarLoaded(Result<PreparedAvatar> result) {
    if (!result) {
        fail(result.error());
        return;
    }
    avatar_ = std::move(result).value();
    displays_ = std::make_unique<DisplayManager>(ports_.monitors, ports_.sink);
    tryDisplays(1);
}

void RuntimeCreation::tryDisplays(int attempt) {
    timer_ = 0;
    if (auto refreshed = displays_->refresh(); !refreshed) {
        log_.error("Failed to read the display layout", PageError{"Error", refreshed.error()});
    }
    if (!displays_->all().empty()) {
        if (attempt > 1) {
            log_.info("Displays appeared after " + std::to_string(attempt) + " attempt(s)");
        }
        build();
        return;
    }
    if (attempt == 1 || attempt % 10 == 0) {
        log_.warn("Waiting for a display (attempt " + std::to_string(attempt) + "/" +
                  std::to_string(kDisplayAttempts) + ")");
    }
    if (attempt >= kDisplayAttempts) {
        fail("The operating system reported no displays");
        return;
    }
    timer_ = ports_.timers.start(kDisplayRetryMs, [this, attempt] { tryDisplays(attempt + 1); });
}

void RuntimeCreation::build() {
    auto window = ports_.window.readWindow();
    if (!window) {
        fail(window.error());
        return;
    }
    auto runtime = CompanionRuntime::assemble(ports_, std::move(*avatar_), std::move(displays_),
                                              window.value());
    avatar_.reset();
    if (!runtime) {
        fail(runtime.error());
        return;
    }
    runtime.value()->start();
    Done done = std::move(done_);
    done(std::move(runtime));
}

void RuntimeCreation::fail(const std::string& error) {
    Done done = std::move(done_);
    if (done) {
        done(Result<std::unique_ptr<CompanionRuntime>>::failure(error));
    }
}

} // namespace tiko::ui
