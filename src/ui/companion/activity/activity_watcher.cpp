#include "activity_watcher.h"

#include "comment_announcement.h"
#include "ui/shared/settings/js_values.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tiko::ui {
namespace {

// Settings keep these as numbers; the host takes whole, unsigned ones.
std::uint32_t wholeU32(double value) {
    // Converting NaN or an out-of-range double to an integer is undefined, hence this test and the
    // upper limit below: 2.5 gives 3, 0.4 gives 0, 5e9 gives 4294967295.
    if (!std::isfinite(value) || value <= 0) {
        return 0;
    }
    return static_cast<std::uint32_t>(std::min<double>(
        std::round(value), static_cast<double>(std::numeric_limits<std::uint32_t>::max())));
}

PageError hostError(const std::string& text) {
    return PageError{"Error", text};
}

} // namespace

ActivityWatcher::ActivityWatcher(ActivityPorts& ports, ActivityHostCalls& host,
                                 TimerService& timers, const Clock& clock,
                                 const schedules::LocalTimeZone& zone, PageLogSink& sink)
    : ports_(ports)
    , host_(host)
    , timers_(timers)
    , clock_(clock)
    , zone_(zone)
    , log_("AI", sink)
    , daily_(schedules::localDateText(clock.nowMs(), zone))
    , firing_(ports)
    , visits_(firing_)
    , hide_(ports) {}

ActivityWatcher::~ActivityWatcher() {
    stop();
}

template <typename T, typename Handler>
ActivityHostCalls::Answer<T> ActivityWatcher::whileAlive(Handler handler) {
    return [alive = lifetime_.guard(), handler = std::move(handler)](Result<T> answer) {
        if (!alive.expired()) {
            handler(std::move(answer));
        }
    };
}

void ActivityWatcher::start() {
    if (timer_) {
        return;
    }
    // Without this the first step would run from 0, or from before the last stop(), and count as
    // the full 15 s.
    lastTickAtMs_ = clock_.nowMs();
    syncDailyCount();
    scheduleNext();
}

void ActivityWatcher::stop() {
    if (timer_) {
        timers_.cancel(*timer_);
        timer_.reset();
    }
    lifetime_.renew();
    inFlight_ = false;
}

void ActivityWatcher::setPaused(bool paused) {
    if (paused == paused_) {
        return;
    }
    paused_ = paused;
    if (paused) {
        streak_.reset();
        log_.info("AI commentary paused");
    } else {
        log_.info("AI commentary resumed");
    }
    lastTickAtMs_ = clock_.nowMs();
}

void ActivityWatcher::resetCommentaryStreak() {
    streak_.reset();
    lastTickAtMs_ = clock_.nowMs();
}

void ActivityWatcher::scheduleNext() {
    timer_ = timers_.start(kPollIntervalMs, [this] {
        timer_.reset();
        // Re-armed before the poll, so that a stop() reached from within poll() finds the new
        // timer and cancels it.
        scheduleNext();
        poll();
    });
}

void ActivityWatcher::poll() {
    const std::int64_t now = clock_.nowMs();
    // Time while polling is off, or while the last poll still waits for the host, is not
    // counted: the next poll starts from now.
    if (inFlight_ || !ports_.canPoll()) {
        lastTickAtMs_ = now;
        return;
    }
    Poll p;
    // Five seconds between polls give 5.0, an hour's sleep gives 15, and a clock set back gives 0
    // rather than a negative step.
    p.stepSeconds =
        std::clamp(static_cast<double>(now - lastTickAtMs_) / 1000.0, 0.0, kMaxStepSeconds);
    lastTickAtMs_ = now;
    p.context = ports_.context();
    p.rules = readActivityRules(p.context.ai.poseRules);
    p.commentsAllowed = p.context.ai.enabled && !paused_ && !ports_.isUserIdle();
    if (!p.commentsAllowed && !anyRuleEnabled(p.rules)) {
        return;
    }
    daily_.rollTo(today());

    // Set before the call because the host may answer at once; set afterwards, it would overwrite
    // the release and block later polls.
    inFlight_ = true;
    const bool shareTitles = p.context.ai.shareWindowTitles;
    // Copied out of p: the last argument below moves p away, and C++ does not fix the order in
    // which arguments are evaluated.
    const std::vector<std::string> excluded = p.context.ai.excludedApps;
    host_.getActiveWindow(
        shareTitles, excluded,
        whileAlive<ActiveWindow>(
            [this, p = std::move(p)](Result<ActiveWindow> window) { onWindow(p, window); }));
}

void ActivityWatcher::onWindow(const Poll& poll, const Result<ActiveWindow>& window) {
    if (!window) {
        log_.warn("Activity poll failed", hostError(window.error()));
        inFlight_ = false;
        return;
    }
    switch (window->status) {
    case WindowStatus::Blocked:
        hide_.clear();
        streak_.reset();
        visits_.reset();
        break;
    // Unlike a blocked window, this leaves the streak and the visits as they were; the step is
    // just not added.
    case WindowStatus::Unavailable:
        hide_.clear();
        break;
    case WindowStatus::Ok:
        if (look(poll, *window)) {
            return;
        }
        break;
    }
    inFlight_ = false;
}

bool ActivityWatcher::look(const Poll& poll, const ActiveWindow& window) {
    const std::int64_t now = clock_.nowMs();
    const settings::AiSettings& ai = poll.context.ai;
    const ActivityApp app{window.appName, applicationKey(window.appId, window.processName),
                          window.processName,
                          categorizeActivity(window.appName, window.processName, window.title)};
    const RulesInForce rules{poll.rules, poll.context.poses};
    const double streakSeconds = ai.streakMinutes * 60;

    hide_.update(poll.rules, app);
    visits_.observe(app, isMediaPlaying(app.category, app.name, window.title), poll.stepSeconds,
                    streakSeconds, rules, now);
    if (!poll.commentsAllowed) {
        return false;
    }
    streak_.advance({app.category, app.name, window.title}, poll.stepSeconds);
    // The streak keeps growing during the cool-down. With a 10 minute streak and a 30 minute
    // cool-down, steady work passes 600 s after 10 minutes but is next commented on after 30.
    if (streak_.seconds() < streakSeconds || now < cooldownUntilMs_) {
        return false;
    }

    const ActivitySubject subject =
        streak_.subject().value_or(ActivitySubject{app.category, app.name, window.title});
    // The streak may still name the application the user just left for a moment.
    const bool sameApp = subject.app == app.name;
    // Comes before the cap check, so a spent daily limit holds back only the comment. The process
    // name belongs to the window in front and is left out when the streak names another
    // application.
    visits_.streakReached(ActivityApp{subject.app, app.key,
                                      sameApp ? app.processName : std::optional<std::string>(),
                                      subject.category},
                          rules, now);
    // Cool-down and streak are spent before the outcome is known, so a capped or failed comment
    // costs as much waiting as a spoken one. 1.5 minutes become 90,000 ms.
    cooldownUntilMs_ = now + static_cast<std::int64_t>(std::llround(ai.cooldownMinutes * 60'000));
    streak_.reset();
    if (daily_.reached(ai.maxCallsPerDay)) {
        return false;
    }
    requestComment(commentRequest(poll.context, subject, true),
                   [this](const Result<CommentResult>&) { inFlight_ = false; });
    return true;
}

void ActivityWatcher::requestComment(const CommentRequest& request, CommentDone done) {
    const bool enforced = request.enforceDailyLimit;
    host_.generateComment(
        request, whileAlive<CommentResult>([this, enforced,
                                            done = std::move(done)](Result<CommentResult> result) {
            if (result) {
                if (enforced) {
                    daily_.countCall(today());
                }
                deliver(result.value());
            } else {
                // The error is not examined for whether the host counted the call; the host's own
                // count is fetched instead.
                if (enforced) {
                    syncDailyCount();
                }
                log_.warn("Could not generate AI activity comment", hostError(result.error()));
            }
            // Called on success and failure alike, after delivery; for a streak comment this is
            // what releases inFlight_.
            done(result);
        }));
}

void ActivityWatcher::deliver(const CommentResult& result) {
    std::string message = values::trim(result.message);
    if (message.empty()) {
        return;
    }
    recentMessages_.push_back(message);
    if (recentMessages_.size() > kRecentMessages) {
        recentMessages_.pop_front();
    }
    ports_.onAnnouncement(
        commentAnnouncement(result, std::move(message), ports_.context().poses, clock_.nowMs()));
}

void ActivityWatcher::syncDailyCount() {
    // today() is evaluated again on arrival, as midnight may have passed since the request. A
    // failed answer leaves the count as it was.
    host_.getDailyUsage(today(), whileAlive<DailyUsage>([this](Result<DailyUsage> usage) {
                            if (usage) {
                                daily_.adopt(usage->date, usage->count, today());
                            }
                        }));
}

// Leaves inFlight_, the streak and the cool-down untouched, so it may overlap with a poll. Its
// comment still joins recentMessages_ through deliver().
void ActivityWatcher::triggerManualTest(TestDone done) {
    ActivityContext context = ports_.context();
    const bool shareTitles = context.ai.shareWindowTitles;
    const std::vector<std::string> excluded = context.ai.excludedApps;
    host_.getActiveWindow(
        shareTitles, excluded,
        whileAlive<ActiveWindow>([this, context = std::move(context),
                                  done = std::move(done)](Result<ActiveWindow> window) {
            ActivitySubject subject{ActivityCategory::Coding, kTestAppName, kTestTitle};
            if (window && window->status == WindowStatus::Ok) {
                subject = ActivitySubject{
                    categorizeActivity(window->appName, window->processName, window->title),
                    window->appName, window->title};
            }
            requestComment(commentRequest(context, subject, false),
                           [done](const Result<CommentResult>& result) {
                               if (!result) {
                                   done(AiTestOutcome::failed(result.error()));
                               } else if (values::trim(result.value().message).empty()) {
                                   // Nothing was spoken: the test did not show what it is for.
                                   done(AiTestOutcome::failed(kAiTestEmptyMessage));
                               } else {
                                   done(AiTestOutcome::spoken(result.value()));
                               }
                           });
        }));
}

CommentRequest ActivityWatcher::commentRequest(const ActivityContext& context,
                                               const ActivitySubject& subject,
                                               bool streakComment) const {
    const settings::AiSettings& ai = context.ai;
    CommentRequest r;
    r.provider = ai.provider;
    r.model = ai.model;
    r.baseUrl = ai.baseUrl;
    r.maxTokens = wholeU32(ai.maxTokens);
    r.maxCallsPerDay = wholeU32(ai.maxCallsPerDay);
    r.streakMinutes = wholeU32(ai.streakMinutes);
    r.persona = ai.persona;
    r.localDate = today();
    // A test passes false, which lifts the limit here and, in requestComment(), also keeps the
    // call out of the local count.
    r.enforceDailyLimit = streakComment;
    r.avatarName = context.avatarName;
    r.category = subject.category;
    r.appName = subject.app;
    r.sanitizedTitle = subject.title;
    r.timeOfDay = dayPartAt(schedules::toLocal(clock_.nowMs(), zone_).hour);
    r.recentMessages.assign(recentMessages_.begin(), recentMessages_.end());
    r.availablePoses = context.poses;
    if (streakComment) {
        r.lifecycleEvent = RuleTrigger::LongFocus;
    }
    return r;
}

std::string ActivityWatcher::today() const {
    return schedules::localDateText(clock_.nowMs(), zone_);
}

} // namespace tiko::ui
