/*
 * Brings the runtime up as a chain of steps, each leading to the next: load the avatar, wait for a
 * display, read the window, assemble, start, report. The avatar and the display manager are held
 * in members until build() moves them on. The outcome goes to done_, as a started runtime or an
 * error. The avatar callbacks check a lifetime token and the destructor cancels the retry timer,
 * so neither comes back to a destroyed attempt.
 */
#include "runtime_creation.h"

#include "companion_size.h"
#include "ui/shared/characters/avatar_registry.h"

#include <cmath>

namespace tiko::ui {
namespace {

nlohmann::json rectJson(const Rect& r) {
    return {{"x", r.x}, {"y", r.y}, {"width", r.width}, {"height", r.height}};
}

} // namespace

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

// The source may answer inside the call, so done_ can have run before this returns.
void RuntimeCreation::begin() {
    const Lifetime::Token alive = lifetime_.guard();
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
        // The default has no fallback of its own. For any other id it gets one try, and its
        // failure ends the attempt in avatarLoaded.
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
    // A failed read is logged but does not end the attempt; while the list is empty, the next try
    // reads it again.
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
    // Logs attempts 1, 10, 20 and so on up to 60, not each one.
    if (attempt == 1 || attempt % 10 == 0) {
        log_.warn("Waiting for a display (attempt " + std::to_string(attempt) + "/" +
                  std::to_string(kDisplayAttempts) + ")");
    }
    // Attempt 60 starts no timer, so 59 waits of 1000 ms lie between the first read and the last.
    if (attempt >= kDisplayAttempts) {
        fail("The operating system reported no displays");
        return;
    }
    timer_ = ports_.timers.start(kDisplayRetryMs, [this, attempt] { tryDisplays(attempt + 1); });
}

Result<std::unique_ptr<CompanionRuntime>>
RuntimeCreation::assemble(const RuntimePorts& ports, PreparedAvatar avatar,
                          std::unique_ptr<DisplayManager> displays, const WindowGeometry& window) {
    PageLogger log("APP", ports.sink);
    // The window in logical terms: its size by its own scale factor, its origin through the
    // display layout.
    const double factor =
        window.scaleFactor > 0 && std::isfinite(window.scaleFactor) ? window.scaleFactor : 1.0;
    // At a scale factor of 1.5 an outer width of 600 becomes 400; a zero, negative or non-finite
    // factor counts as 1.
    const WindowFrame frame{displays->physicalToLogical(window.outerPosition),
                            {std::round(window.outerSize.width / factor),
                             std::round(window.outerSize.height / factor)}};

    const Size companion = companionSize(avatar.manifest, avatar.manifest.defaultScale);

    const DisplayInfo* start = displays->displayContaining(frame.origin);
    if (!start) {
        start = displays->nearestDisplay(frame.origin);
    }
    if (!start) {
        start = displays->primary();
    }
    if (!start) {
        return Result<std::unique_ptr<CompanionRuntime>>::failure(
            "No usable display was reported by the operating system");
    }
    log.info("Starting on \"" + start->name + "\"", rectJson(start->workArea));

    // Must come while `avatar` still holds its clips, as it is moved into the runtime below.
    auto player = AnimationPlayer::create(avatar.clips, ports.sink);
    if (!player) {
        return Result<std::unique_ptr<CompanionRuntime>>::failure(player.error());
    }
    const DisplayInfo startDisplay = *start;
    const Boundaries ground(startDisplay.workArea, companion);
    // The window gives only x; y is the ground of the start display for a companion of this size.
    const Point position{frame.origin.x, ground.groundY()};
    return std::unique_ptr<CompanionRuntime>(
        new CompanionRuntime(ports, std::move(avatar), std::move(player).value(),
                             std::move(displays), startDisplay, companion, position, frame));
}

void RuntimeCreation::build() {
    auto window = ports_.window.readWindow();
    if (!window) {
        fail(window.error());
        return;
    }
    auto runtime = assemble(ports_, std::move(*avatar_), std::move(displays_), window.value());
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
    // Moved out before the call, so that the receiver may destroy this attempt from inside the
    // callback. Callers must therefore return right after fail() without touching a member.
    Done done = std::move(done_);
    if (done) {
        done(Result<std::unique_ptr<CompanionRuntime>>::failure(error));
    }
}

} // namespace tiko::ui
