/*
 * Adds poll steps to one category's streak; another category spends grace instead: with 5 s steps,
 * six (30 s) are forgiven and the seventh starts a new streak.
 */
#include "activity_streak.h"

namespace tiko::ui {

void ActivityStreak::advance(const ActivitySubject& now, double stepSeconds) {
    if (subject_ && subject_->category == now.category) {
        subject_->app = now.app;
        subject_->title = now.title;
        graceUsed_ = 0;
        seconds_ += stepSeconds;
        return;
    }
    if (subject_) {
        graceUsed_ += stepSeconds;
        if (graceUsed_ <= kGraceSeconds) {
            return;
        }
    }
    subject_ = now;
    seconds_ = stepSeconds;
    graceUsed_ = 0;
}

} // namespace tiko::ui
