#pragma once

#include "ui/companion/behavior/animation_port.h"
#include "ui/shared/logger/page_logger.h"
#include "ui/shared/schedules/announcement.h"

#include <functional>
#include <optional>
#include <string>

namespace tiko::ui {

// One announcement acted out: the opening animation alone for a moment, then the bubble with
// the message (a third of the way through it, the follow-up animation), a short close, and
// back to idle.
class ReminderPerformance {
public:
    enum class Stage { Greeting, Speaking, FollowingUp, Closing, Done };
    // Receives the bubble text, or none when the bubble goes away.
    using BubbleSink = std::function<void(const std::optional<std::string>&)>;

    static constexpr double kGreetingSeconds = 0.8;
    static constexpr double kClosingSeconds = 0.2;

    // Starts at once: logs and plays the opening animation.
    ReminderPerformance(schedules::Announcement announcement, AnimationPort& player,
                        BubbleSink bubble, PageLogSink& sink);

    void update(double dt);
    // Ends it now unless it is already done; the bubble goes away.
    void cancel();

    Stage stage() const { return stage_; }
    bool isDone() const { return stage_ == Stage::Done; }
    double elapsed() const { return elapsed_; }
    const schedules::Announcement& announcement() const { return announcement_; }

    static const char* stageName(Stage stage);

private:
    void goTo(Stage next);
    void showBubble(std::optional<std::string> text);

    schedules::Announcement announcement_;
    AnimationPort* player_;
    BubbleSink bubble_;
    PageLogger log_;
    Stage stage_ = Stage::Greeting;
    double elapsed_ = 0;
};

} // namespace tiko::ui
