/*
 * Keeps the single notice and its timer in step: show() sets the text, and the timer or the
 * pointer decides how long it stays.
 */
#include "save_notice.h"

namespace tiko::ui::settings_page {

SaveNotice::SaveNotice(TimerService& timers, std::function<void()> changed)
    : timers_(timers)
    , changed_(std::move(changed)) {}

SaveNotice::~SaveNotice() {
    stopTimer();
}

void SaveNotice::saved() {
    show({Tone::Saved, "Saved"});
}

void SaveNotice::failed(const std::string& error) {
    show({Tone::Failed, "Could not save: " + error});
}

void SaveNotice::hovered(bool inside) {
    hovered_ = inside;
    if (!shown_) {
        return;
    }
    if (inside) {
        stopTimer();
    } else {
        restartTimer();
    }
}

void SaveNotice::show(Shown notice) {
    // A repeated "Saved" restarts the time but does not call `changed_`, as nothing visible
    // differs.
    const bool changed = shown_ != notice;
    shown_ = std::move(notice);
    if (!hovered_) {
        restartTimer();
    }
    if (changed && changed_) {
        changed_();
    }
}

void SaveNotice::restartTimer() {
    stopTimer();
    timer_ = timers_.start(kShownMs, [this] {
        // Forgotten first, so that a later stopTimer() does not cancel a timer that has already
        // fired.
        timer_.reset();
        shown_.reset();
        if (changed_) {
            changed_();
        }
    });
}

void SaveNotice::stopTimer() {
    if (timer_) {
        timers_.cancel(*timer_);
        timer_.reset();
    }
}

} // namespace tiko::ui::settings_page
