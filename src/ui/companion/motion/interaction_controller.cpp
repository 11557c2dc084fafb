/*
 * Turns polled cursor positions and pointer events into hover, petting, proximity, drag and click
 * events. Each polled point goes through updateCursor(), which feeds a running drag or else tests
 * the hitbox, switches click-through and sets the polling rate. Presses and releases arrive
 * separately: a press starts a drag, and a release without movement goes on to the click logic.
 * Both paths share dragging_, near_ and the hover and petting state, so a press clears what the
 * cursor path had begun.
 */
#include "interaction_controller.h"

#include <cmath>

namespace tiko::ui {
namespace {

template <typename... Args, typename F>
void raise(const F& handler, Args&&... args) {
    if (handler) {
        handler(std::forward<Args>(args)...);
    }
}

// Needs times in ascending order, as it stops at the first entry that is recent enough. An entry
// equal to the cutoff stays: with a cutoff of 500, 499 goes and 500 is kept.
void dropOlderThan(std::deque<std::int64_t>& times, std::int64_t cutoff) {
    while (!times.empty() && times.front() < cutoff) {
        times.pop_front();
    }
}

} // namespace

InteractionController::InteractionController(InteractionHost host, InteractionConfig config,
                                             InteractionEvents events)
    : host_(std::move(host))
    , config_(config)
    , events_(std::move(events))
    , log_("MOVE", host_.sink)
    , tracker_(host_.cursor, host_.toLogical, host_.timers, host_.sink,
               [this](Point p) { updateCursor(p); }) {}

InteractionController::~InteractionController() {
    // The timer callbacks capture this, so the pending ones are cancelled before the members go
    // away.
    tracker_.stop();
    cancelPendingClick();
    clearHover();
}

void InteractionController::start() {
    tracker_.start();
    applyClickThrough(true);
}

void InteractionController::stop() {
    tracker_.stop();
    cancelPendingClick();
    clearHover();
    clearPetting();
    recentClicks_.clear();
    lastClickMs_.reset();
    // With these flags down, the first read over the character after a restart counts as entering
    // and switches click-through off again.
    over_ = false;
    near_ = false;
    dragging_ = false;
    applyClickThrough(true);
}

void InteractionController::setConfig(const InteractionConfig& config) {
    config_ = config;
    if (!config_.enabled) {
        cancelPendingClick();
        clearHover();
        clearPetting();
        over_ = false;
        near_ = false;
        dragging_ = false;
        // While disabled, updateCursor() returns before the hit test, so nothing later would hand
        // the pointer back to the windows below.
        applyClickThrough(true);
        tracker_.setMode(CursorMode::Far);
    }
}

void InteractionController::applyClickThrough(bool passThrough) {
    if (clickThrough_ == passThrough) {
        return;
    }
    const Status status = host_.window.setClickThrough(passThrough);
    if (!status) {
        log_.error("Failed to toggle click-through", status.error());
        return;
    }
    // Recorded only on success, so after a failure a later call with the same value tries again.
    clickThrough_ = passThrough;
}

void InteractionController::clearHover() {
    if (hoverTimer_ != 0) {
        host_.timers.cancel(hoverTimer_);
        hoverTimer_ = 0;
    }
}

void InteractionController::clearPetting() {
    petLastX_.reset();
    petDirection_ = 0;
    petReversals_.clear();
}

void InteractionController::cancelPendingClick() {
    if (pendingClick_ != 0) {
        host_.timers.cancel(pendingClick_);
        pendingClick_ = 0;
    }
}

void InteractionController::updateCursor(Point cursor) {
    lastCursor_ = cursor;
    // Raised for every read, even during a drag or while interactions are disabled.
    raise(events_.onCursorMoved, cursor);
    // A drag skips the hit test, so over_, near_ and click-through keep their values from the
    // press until the release.
    if (dragging_) {
        raise(events_.onDrag, Point{cursor.x - dragOffset_.x, cursor.y - dragOffset_.y});
        return;
    }
    if (!config_.enabled) {
        return;
    }
    const Rect box = host_.hitbox ? host_.hitbox() : Rect{};
    // An empty hitbox (the character out of sight) is nothing to point at: it must neither
    // catch clicks at the desktop's corner nor keep the poll at its fast rate.
    const bool pointable = box.width > 0 && box.height > 0;
    const bool over = pointable && box.containsInclusive(cursor);
    // Squares are compared to save a root: a radius of 100 is tested as 10000, the limit included.
    const bool near = pointable && box.squaredDistanceTo(cursor) <=
                                       config_.proximityRadius * config_.proximityRadius;

    // Only a crossing of the box's edge acts here, so the linger timer runs from the moment of
    // entry and is not restarted by moves inside.
    if (over != over_) {
        over_ = over;
        applyClickThrough(!over);
        if (over) {
            hoverTimer_ = host_.timers.start(kHoverMs, [this] {
                hoverTimer_ = 0;
                if (over_ && !dragging_) {
                    raise(events_.onHoverLinger);
                }
            });
        } else {
            clearHover();
            clearPetting();
        }
    }
    if (over_) {
        trackPetting(cursor);
    }
    if (near != near_) {
        near_ = near;
        tracker_.setMode(near ? CursorMode::Near : CursorMode::Far);
        if (config_.trackCursor) {
            raise(events_.onProximityChange, near,
                  near ? std::optional<Point>(cursor) : std::nullopt);
        }
    } else if (near_ && config_.trackCursor) {
        // While the cursor stays near, each read repeats the event with the new position; leaving
        // sends false once, without a point.
        raise(events_.onProximityChange, true, std::optional<Point>(cursor));
    }
}

void InteractionController::trackPetting(Point cursor) {
    if (petLastX_) {
        const double dx = cursor.x - *petLastX_;
        // The step is measured between successive reads, as petLastX_ moves on even after a small
        // one. Slow strokes whose single steps stay below kPetStepPx therefore never set a
        // direction.
        if (std::abs(dx) >= kPetStepPx) {
            const int direction = dx > 0 ? 1 : -1;
            // The first stroke only sets the direction. If each step is long enough, x going 100,
            // 140, 100, 140 counts two reversals.
            if (petDirection_ != 0 && direction != petDirection_) {
                const std::int64_t now = host_.clock.nowMs();
                dropOlderThan(petReversals_, now - kBurstWindowMs);
                petReversals_.push_back(now);
                if (static_cast<int>(petReversals_.size()) >= kPetReversals) {
                    petReversals_.clear();
                    raise(events_.onPet);
                }
            }
            petDirection_ = direction;
        }
    }
    petLastX_ = cursor.x;
}

void InteractionController::handlePointerDown(int button, Point screen, Point characterPosition) {
    if (!config_.enabled) {
        return;
    }
    if (button == 2) {
        raise(events_.onRightClick);
        return;
    }
    if (button != 0 || !config_.draggable) {
        return;
    }
    // The linger timer starts only on entry, so after a press the cursor has to leave and come
    // back before lingering counts again.
    clearHover();
    clearPetting();
    dragOffset_ = {screen.x - characterPosition.x, screen.y - characterPosition.y};
    dragging_ = true;
    tracker_.setMode(CursorMode::Drag);
    raise(events_.onDragStart);
}

void InteractionController::handlePointerUp(bool moved) {
    if (!config_.enabled) {
        return;
    }
    if (dragging_) {
        dragging_ = false;
        // Returns to the rate that near_ asks for, since the drag replaced it without touching
        // near_.
        tracker_.setMode(near_ ? CursorMode::Near : CursorMode::Far);
        raise(events_.onDragEnd);
    }
    // A press that never moved has still raised drag start and end by now; the click is counted
    // after them.
    if (!moved) {
        registerClick();
    }
}

void InteractionController::registerClick() {
    const std::int64_t now = host_.clock.nowMs();
    dropOlderThan(recentClicks_, now - kBurstWindowMs);
    recentClicks_.push_back(now);
    const std::optional<std::int64_t> previous = lastClickMs_;
    lastClickMs_ = now;
    // Tested before the double click, so the click that completes a burst counts as the burst
    // alone, and the single click still waiting is dropped.
    if (static_cast<int>(recentClicks_.size()) >= kBurstClicks) {
        recentClicks_.clear();
        cancelPendingClick();
        raise(events_.onPokeBurst);
        return;
    }
    // With doubleClickMs at 300, clicks at 0 and 200 make a double click. That clears the pending
    // click, so a third at 350 starts a new wait unless it completes a burst.
    if (pendingClick_ != 0 && previous && now - *previous <= config_.doubleClickMs) {
        cancelPendingClick();
        if (config_.reactToDoubleClick) {
            raise(events_.onDoubleClick);
        }
        return;
    }
    if (config_.reactToClick) {
        // The single click is held back for the double-click time, because a second click may
        // still turn it into something else.
        pendingClick_ = host_.timers.start(config_.doubleClickMs, [this] {
            pendingClick_ = 0;
            raise(events_.onClick);
        });
    }
}

} // namespace tiko::ui
