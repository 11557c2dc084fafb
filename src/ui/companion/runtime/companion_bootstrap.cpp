/*
 * Starts the companion runtime, retrying a limited number of times. start() reads the chosen
 * avatar once, and each attempt reuses that id. A result either hands the finished runtime to the
 * ready handler, sets a timer for another attempt, or ends in the failed state.
 */
#include "companion_bootstrap.h"

#include "ui/shared/characters/avatar_registry.h"
#include "ui/shared/settings/settings_repository.h"

namespace tiko::ui {

CompanionBootstrap::CompanionBootstrap(const RuntimePorts& ports, ReadyHandler onReady)
    : ports_(ports)
    , log_("APP", ports.sink)
    , onReady_(std::move(onReady)) {}

CompanionBootstrap::~CompanionBootstrap() {
    // The timer and creation callbacks capture this object, so both are dropped before the runtime
    // is disposed.
    if (retryTimer_ != 0) {
        ports_.timers.cancel(retryTimer_);
    }
    creation_.reset();
    if (runtime_) {
        runtime_->dispose();
    }
}

void CompanionBootstrap::start() {
    if (state_ != State::Idle) {
        return;
    }
    state_ = State::Loading;
    log_.info("Companion overlay starting");
    avatarId_ = chosenAvatar();
    attempt();
}

std::string CompanionBootstrap::chosenAvatar() {
    auto db = ports_.database.get();
    std::string error;
    if (db) {
        auto loaded = settings::SettingsRepository(db.value(), ports_.sink).loadSettings();
        if (loaded) {
            return loaded.value().character.characterId;
        }
        error = loaded.error();
    } else {
        error = db.error();
    }
    // Unreadable settings do not block startup or use up an attempt.
    log_.warn("Could not read the chosen avatar; starting with the default",
              PageError{"Error", error});
    return kDefaultAvatarId;
}

void CompanionBootstrap::attempt() {
    // Zero means no timer is pending, so the destructor will not cancel one that has already
    // fired.
    retryTimer_ = 0;
    ++attempt_;
    creation_ = std::make_unique<RuntimeCreation>(
        ports_, avatarId_, [this](Result<std::unique_ptr<CompanionRuntime>> result) {
            attemptFinished(std::move(result));
        });
    creation_->begin();
}

void CompanionBootstrap::attemptFinished(Result<std::unique_ptr<CompanionRuntime>> result) {
    if (result) {
        runtime_ = std::move(result).value();
        // The runtime and state are set before the handler runs, so it sees a finished startup.
        state_ = State::Ready;
        if (onReady_) {
            onReady_(*runtime_);
        }
        return;
    }
    if (attempt_ < kAttempts) {
        log_.warn("Startup attempt " + std::to_string(attempt_) + " failed; retrying",
                  PageError{"Error", result.error()});
        // The delay grows with each failure: 1000, then 2000. Waiting for the timer also keeps the
        // old creation from being replaced inside its own callback.
        retryTimer_ = ports_.timers.start(1000 * attempt_, [this] { attempt(); });
        return;
    }
    state_ = State::Failed;
    log_.error("Companion failed to start; overlay will stay empty",
               PageError{"Error", result.error()});
}

} // namespace tiko::ui
