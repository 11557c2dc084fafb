// Which display the character is on: the saved one at start, the display modes, the moves
// between displays and the changes of the layout.
#include "companion_runtime.h"

namespace tiko::ui {

Status CompanionRuntime::restorePosition() {
    if (!saved_.settings()->current().display.rememberPosition) {
        return {};
    }
    auto saved = saved_.lastPosition();
    if (!saved) {
        return Status::failure(saved.error());
    }
    if (!saved.value()) {
        return {};
    }
    const settings::SavedPosition& position = *saved.value();
    const DisplayInfo* display = displays_->byId(position.displayId);
    if (!display) {
        log_.warn("Saved display \"" + position.displayId + "\" is gone; staying put");
        return {};
    }
    enterDisplay(*display);
    movement_.setPosition(boundaries_.clampPosition({position.x, position.y}), MovementMode::Idle);
    saved_.positions()->assumeWritten(position);
    log_.info("Restored position on \"" + display->name + "\"");
    return {};
}

void CompanionRuntime::enterDisplay(const DisplayInfo& display, bool revalidate) {
    currentDisplay_ = display;
    if (revalidate) {
        movement_.onBoundsChanged(display.workArea);
    } else {
        boundaries_.setBounds(display.workArea);
    }
    log_.info("Companion is now on \"" + display.name + "\"");
    onFullscreenChanged();
}

MonitorMoves::Hooks CompanionRuntime::monitorHooks() {
    return {
        [this]() -> const DisplayInfo& { return currentDisplay_; },
        [this](const DisplayInfo& display, bool revalidate) { enterDisplay(display, revalidate); },
        [this] { behavior_.interrupt(); },
        [this] { movement_.setPosition(boundaries_.safePosition(), MovementMode::Idle); }};
}

void CompanionRuntime::applyDisplaySettings(const settings::AppSettings& s) {
    const bool changed = monitors_.configure(
        {parseDisplayMode(s.display.mode), s.display.specificDisplayId,
         s.display.allowMonitorTransitions, roamMode_ == RoamMode::RemindersOnly});
    // Before the saved position is back, the pinned display waits for it (loadSavedStateSteps).
    if (positionSettled_) {
        monitors_.enforce(changed);
    }
}

// The character stays on its display while that is there (with its new work area), else goes
// to the display under it, the nearest one, or the primary one.
void CompanionRuntime::onDisplaysChanged(const std::vector<DisplayInfo>&) {
    ports_.tickLoop.wake();
    monitors_.rebuild();
    const Point position = movement_.getSnapshot().position;
    const DisplayInfo* stay = displays_->byId(currentDisplay_.id);
    if (!stay) {
        stay = displays_->displayContaining(position);
    }
    if (!stay) {
        stay = displays_->nearestDisplay(position);
    }
    if (!stay) {
        stay = displays_->primary();
    }
    if (!stay) {
        log_.error("No display available after a layout change");
        return;
    }
    if (stay->id != currentDisplay_.id) {
        log_.warn("Display \"" + currentDisplay_.name + "\" is gone; moving to \"" + stay->name +
                  "\"");
        behavior_.interrupt();
    }
    enterDisplay(*stay);
    if (positionSettled_) {
        monitors_.enforce(true);
    }
    movement_.revalidate();
    if (!boundaries_.isWithin(movement_.getSnapshot().position)) {
        movement_.setPosition(boundaries_.safePosition(), MovementMode::Idle);
    }
}

// An announcement is presented where the user is looking, or on the pinned display.
void CompanionRuntime::enterAnnouncementDisplay() {
    const DisplayInfo* display = nullptr;
    const MonitorMoves::Config& config = monitors_.config();
    if (const auto cursor = interaction_.cursorPosition(); remindersOnActiveMonitor_ && cursor) {
        display = displays_->displayContaining(*cursor);
    } else if (config.mode == DisplayMode::Primary) {
        display = displays_->primary();
    } else if (config.mode == DisplayMode::Specific && config.specificDisplayId) {
        display = displays_->byId(*config.specificDisplayId);
    }
    if (display && display->id != currentDisplay_.id) {
        enterDisplay(*display);
    }
}

} // namespace tiko::ui
