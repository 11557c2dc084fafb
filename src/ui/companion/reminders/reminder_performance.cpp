/*
 * Steps one announcement through timed stages, from the opening animation to the return to idle.
 * The owner calls update with each frame's time and watches isDone; elapsed_ measures the current
 * stage, and goTo restarts it on every change except the one into the follow-up. Bubble text
 * leaves only through the callback given at construction.
 */
#include "reminder_performance.h"

namespace tiko::ui {
namespace {

// Frame steps add up in binary fractions (ten steps of 0.1 s fall just short of 1 s); a
// stage ends on the frame that reaches its time, not the one after.
constexpr double kSlack = 1e-9;

bool reached(double elapsed, double seconds) {
    return elapsed + kSlack >= seconds;
}

PlayOptions critical() {
    PlayOptions options;
    options.priority = CRITICAL;
    options.restart = true;
    return options;
}

} // namespace

ReminderPerformance::ReminderPerformance(schedules::Announcement announcement,
                                         AnimationPort& player, BubbleSink bubble,
                                         PageLogSink& sink)
    : announcement_(std::move(announcement))
    , player_(&player)
    , bubble_(std::move(bubble))
    , log_("REMINDER", sink) {
    // The parameter has been moved from by now, so the member is read.
    log_.info("Showing \"" + announcement_.title + "\"");
    player_->play(announcement_.animation, critical());
}

const char* ReminderPerformance::stageName(Stage stage) {
    switch (stage) {
    case Stage::Greeting:
        return "greeting";
    case Stage::Speaking:
        return "speaking";
    case Stage::FollowingUp:
        return "following-up";
    case Stage::Closing:
        return "closing";
    case Stage::Done:
        return "done";
    }
    return "done";
}

// Makes at most one stage change per call, and time beyond a stage's end is discarded: a 5 s frame
// during the greeting still gives the bubble its full time.
void ReminderPerformance::update(double dt) {
    elapsed_ += dt;
    const double bubbleSeconds = announcement_.bubbleSeconds;
    switch (stage_) {
    case Stage::Greeting:
        if (reached(elapsed_, kGreetingSeconds)) {
            goTo(Stage::Speaking);
            showBubble(announcement_.message);
        }
        break;
    case Stage::Speaking:
        // With a 9 s bubble the follow-up starts at 3 s and the bubble closes at 9 s. Tested
        // first, so one long frame past 9 s still plays the follow-up and closes on the next
        // update.
        if (announcement_.followUpAnimation && reached(elapsed_, bubbleSeconds / 3)) {
            // The bubble's clock keeps running through the follow-up.
            goTo(Stage::FollowingUp);
            player_->play(*announcement_.followUpAnimation, critical());
        } else if (reached(elapsed_, bubbleSeconds)) {
            goTo(Stage::Closing);
            showBubble(std::nullopt);
        }
        break;
    case Stage::FollowingUp:
        if (reached(elapsed_, bubbleSeconds)) {
            goTo(Stage::Closing);
            showBubble(std::nullopt);
        }
        break;
    case Stage::Closing:
        if (reached(elapsed_, kClosingSeconds)) {
            goTo(Stage::Done);
            player_->play("idle", PlayOptions::forced(AMBIENT));
            log_.info("\"" + announcement_.title + "\" finished");
        }
        break;
    case Stage::Done:
        break;
    }
}

// Skips the closing stage and plays nothing, leaving the animation as it is. The early return
// keeps a finished performance from logging or clearing the bubble again.
void ReminderPerformance::cancel() {
    if (stage_ == Stage::Done) {
        return;
    }
    log_.info("\"" + announcement_.title + "\" dismissed early");
    showBubble(std::nullopt);
    goTo(Stage::Done);
}

void ReminderPerformance::goTo(Stage next) {
    log_.debug(std::string("reminder ") + stageName(stage_) + " -> " + stageName(next));
    // The follow-up shares the bubble's time, so elapsed_ carries over from Speaking.
    if (next != Stage::FollowingUp) {
        elapsed_ = 0;
    }
    stage_ = next;
}

void ReminderPerformance::showBubble(std::optional<std::string> text) {
    // Calling an empty std::function would throw, so a missing sink is skipped.
    if (bubble_) {
        bubble_(text);
    }
}

} // namespace tiko::ui
