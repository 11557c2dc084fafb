#pragma once

#include "activity_host_calls.h"
#include "activity_ports.h"
#include "activity_rules.h"
#include "activity_streak.h"
#include "ai_test_outcome.h"
#include "app_visits.h"
#include "base/clock.h"
#include "daily_call_count.h"
#include "hide_rules.h"
#include "pose_rule_firing.h"
#include "ui/shared/logger/page_logger.h"
#include "ui/shared/page/lifetime.h"
#include "ui/shared/page/timer_service.h"
#include "ui/shared/schedules/local_time.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tiko::ui {

// Watches which application is in front, every 5 s. It plays the poses of the user's activity
// rules and tells the runtime which hide rules hold; with AI comments on, it measures how long
// the user stays with one kind of work and, once that streak is long enough and the cool-down
// is over, asks the host for a comment that the character then speaks.
class ActivityWatcher {
public:
    static constexpr std::int64_t kPollIntervalMs = 5'000;
    // A longer gap (the computer slept, a host call hung) counts as this much.
    static constexpr double kMaxStepSeconds = 15;
    static constexpr std::size_t kRecentMessages = 4;
    // The application named in the AI test when the window in front cannot be.
    static constexpr const char* kTestAppName = "Tiko Mer";
    static constexpr const char* kTestTitle = "Testing companion commentary";

    using TestDone = std::function<void(const AiTestOutcome&)>;

    ActivityWatcher(ActivityPorts& ports, ActivityHostCalls& host, TimerService& timers,
                    const Clock& clock, const schedules::LocalTimeZone& zone, PageLogSink& sink);
    ~ActivityWatcher();
    ActivityWatcher(const ActivityWatcher&) = delete;
    ActivityWatcher& operator=(const ActivityWatcher&) = delete;

    // Catches up with the host's count of today's comments and polls every 5 s.
    void start();
    // Stops polling; answers still on their way are dropped.
    void stop();

    // The tray's AI pause: no comments, and the streak starts over; rules go on.
    void setPaused(bool paused);
    bool isPaused() const { return paused_; }

    void resetStreak() { streak_.reset(); }
    // Comments were turned off in some way: the streak starts over, and so does the time count.
    void resetCommentaryStreak();
    // The next poll tells the runtime the hide rules again, changed or not.
    void refreshHideRules() { hide_.refresh(); }

    // A comment on what is in front now, asked for whatever the settings, the pause and the
    // daily cap say, and spoken like any other; `done` learns how it went.
    void triggerManualTest(TestDone done);

private:
    // What one poll works with, read when it starts.
    struct Poll {
        double stepSeconds = 0;
        bool commentsAllowed = false;
        ActivityContext context;
        std::vector<ActivityRule> rules;
    };
    using CommentDone = std::function<void(const Result<CommentResult>&)>;

    void scheduleNext();
    void poll();
    void onWindow(const Poll& poll, const Result<ActiveWindow>& window);
    // Returns true when a comment request now holds the poll open.
    bool look(const Poll& poll, const ActiveWindow& window);
    void requestComment(const CommentRequest& request, CommentDone done);
    void deliver(const CommentResult& result);
    void syncDailyCount();
    CommentRequest commentRequest(const ActivityContext& context, const ActivitySubject& subject,
                                  bool streakComment) const;
    std::string today() const;
    template <typename T, typename Handler>
    ActivityHostCalls::Answer<T> whileAlive(Handler handler);

    ActivityPorts& ports_;
    ActivityHostCalls& host_;
    TimerService& timers_;
    const Clock& clock_;
    const schedules::LocalTimeZone& zone_;
    PageLogger log_;
    Lifetime lifetime_;

    std::optional<TimerService::TimerId> timer_;
    bool inFlight_ = false;
    bool paused_ = false;
    std::int64_t lastTickAtMs_ = 0; // where the time count runs from: start, a pause, a poll
    ActivityStreak streak_;
    std::int64_t cooldownUntilMs_ = 0;
    std::deque<std::string> recentMessages_;
    DailyCallCount daily_;
    PoseRuleFiring firing_;
    AppVisits visits_;
    HideRuleAnnouncer hide_;
};

} // namespace tiko::ui
