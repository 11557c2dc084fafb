/*
 * Debounces the character's resting place into few writes. record() rounds a position and keeps it
 * in waiting_ behind a timer, write() hands it to the writer, and success moves it to written_,
 * against which later positions are compared.
 */
#include "position_store.h"

#include <cmath>

namespace tiko::ui {
namespace {

// Exact comparison works because both sides were rounded; an empty optional matches nothing.
bool samePlace(const std::optional<settings::SavedPosition>& a, const settings::SavedPosition& b) {
    return a && a->displayId == b.displayId && a->x == b.x && a->y == b.y;
}

} // namespace

PositionStore::PositionStore(Writer writer, TimerService& timers, PageLogSink& sink)
    : writer_(std::move(writer))
    , timers_(timers)
    , log_("APP", sink) {}

PositionStore::~PositionStore() {
    cancelTimer();
}

void PositionStore::record(const std::string& displayId, Point position) {
    settings::SavedPosition next;
    next.displayId = displayId;
    next.x = std::round(position.x);
    next.y = std::round(position.y);
    if (samePlace(written_, next)) {
        // Back at the written spot: whatever was waiting no longer needs saving.
        waiting_.reset();
        cancelTimer();
        return;
    }
    // The same spot leaves the running timer alone; restarting it on each still frame would put
    // the save off for as long as the character rests.
    if (timer_ != 0 && samePlace(waiting_, next)) {
        return;
    }
    waiting_ = std::move(next);
    cancelTimer();
    timer_ = timers_.start(kSaveDelayMs, [this] {
        timer_ = 0;
        write();
    });
}

void PositionStore::flush() {
    cancelTimer();
    write();
}

void PositionStore::dispose() {
    cancelTimer();
}

// Rounded as in record(), so a restored x of 100.4 matches a recorded 100.
void PositionStore::assumeWritten(settings::SavedPosition position) {
    position.x = std::round(position.x);
    position.y = std::round(position.y);
    written_ = std::move(position);
}

void PositionStore::write() {
    if (!waiting_ || samePlace(written_, *waiting_)) {
        return;
    }
    const Status status = writer_ ? writer_(*waiting_) : Status::failure("No position writer");
    if (!status) {
        // waiting_ is kept on failure, so flush() or another record() of the same spot tries
        // again.
        log_.error("Failed to save the companion position", PageError{"Error", status.error()});
        return;
    }
    written_ = std::move(waiting_);
    // A moved-from optional still holds a value, so it has to be emptied explicitly.
    waiting_.reset();
}

void PositionStore::cancelTimer() {
    if (timer_ != 0) {
        timers_.cancel(timer_);
        timer_ = 0;
    }
}

} // namespace tiko::ui
