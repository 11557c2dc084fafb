/*
 * Asks the host again and again whether a window fills a display, and keeps the last answer. Each
 * poll arms the timer for the next one; the reply goes through the parser into one setter, which
 * calls the listener only when the value differs. A failed or malformed answer counts as no filled
 * display. Switching the watch off cancels the timer and clears the value, and a reply that
 * arrives while it is off is dropped.
 */
#include "fullscreen_guard.h"

#include "ui/shared/page/page_surface.h"

namespace tiko::ui {

// Has three outcomes: an error, success without a rectangle, and success with one. A false
// `fullscreen` succeeds without a look at `display`; a true one with a missing `x` or a width of 0
// is an error.
Result<std::optional<Rect>> parseFullscreenAnswer(const HostCommands::Json& answer) {
    using R = Result<std::optional<Rect>>;
    if (!answer.is_object() || !answer.contains("fullscreen") ||
        !answer["fullscreen"].is_boolean()) {
        return R::failure("the answer has no boolean `fullscreen`");
    }
    if (!answer["fullscreen"].get<bool>()) {
        return std::optional<Rect>{};
    }
    const auto display = answer.find("display");
    if (display == answer.end() || !display->is_object()) {
        return R::failure("a full-screen answer has no `display`");
    }
    Rect rect;
    for (auto [key, field] : {std::pair{"x", &rect.x}, std::pair{"y", &rect.y},
                              std::pair{"width", &rect.width}, std::pair{"height", &rect.height}}) {
        const auto value = display->find(key);
        if (value == display->end() || !value->is_number()) {
            return R::failure(std::string("the display has no number `") + key + "`");
        }
        *field = value->get<double>();
    }
    if (rect.width <= 0 || rect.height <= 0) {
        return R::failure("the display is empty");
    }
    return std::optional<Rect>(rect);
}

FullscreenGuard::FullscreenGuard(HostCommands& commands, TimerService& timers, PageLogger& log,
                                 Changed changed)
    : commands_(commands)
    , timers_(timers)
    , log_(log)
    , changed_(std::move(changed)) {}

FullscreenGuard::~FullscreenGuard() {
    // An answer still on its way then finds its token ended and does not touch this object.
    lifetime_.end();
    if (timer_) {
        timers_.cancel(*timer_);
    }
}

void FullscreenGuard::setWatching(bool on) {
    if (on == watching_) {
        return;
    }
    watching_ = on;
    if (on) {
        poll();
        return;
    }
    if (timer_) {
        timers_.cancel(*timer_);
        timer_.reset();
    }
    setFilled(std::nullopt);
}

void FullscreenGuard::poll() {
    timer_.reset();
    if (!watching_) {
        return;
    }
    // Armed before the in-flight check, so that polling goes on while a slow answer is awaited.
    schedule();
    // An answer slower than the interval is waited for, not asked again.
    if (inFlight_) {
        return;
    }
    // Stays set when watching goes off and on again: the pending question then serves the new
    // watch.
    inFlight_ = true;
    const Lifetime::Token alive = lifetime_.guard();
    commands_.invoke(pageCommand("get_fullscreen_display"), HostCommands::Json::object(),
                     [this, alive](Result<HostCommands::Json> result) {
                         if (alive) {
                             inFlight_ = false;
                             answer(std::move(result));
                         }
                     });
}

void FullscreenGuard::schedule() {
    timer_ = timers_.start(kPollMs, [this] { poll(); });
}

void FullscreenGuard::answer(Result<HostCommands::Json> result) {
    if (!watching_) {
        return;
    }
    Result<std::optional<Rect>> filled = result
                                             ? parseFullscreenAnswer(result.value())
                                             : Result<std::optional<Rect>>::failure(result.error());
    if (!filled) {
        // Said once until it works again: a probe that cannot answer would fill the log.
        if (!warned_) {
            warned_ = true;
            log_.warn("Could not check for full-screen windows",
                      PageError{"Error", filled.error()});
        }
        setFilled(std::nullopt);
        return;
    }
    warned_ = false;
    setFilled(filled.value());
}

void FullscreenGuard::setFilled(std::optional<Rect> filled) {
    if (filled == filled_) {
        return;
    }
    // Stored before the call, so that the listener reads the new value from filledDisplay().
    filled_ = filled;
    if (changed_) {
        changed_();
    }
}

} // namespace tiko::ui
