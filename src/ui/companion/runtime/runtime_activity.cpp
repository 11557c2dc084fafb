// The runtime's side of the activity watcher: what it may poll, what it learns of the
// character, and the poses, comments and hide rules it hands back; the settings window's AI
// test; the AI settings.
#include "companion_runtime.h"
#include "host/events/event_names.h"
#include "runtime_wire.h"
#include "ui/shared/characters/pose_catalogue.h"

#include <algorithm>

namespace tiko::ui {
namespace {

// Only more than this counts as idle: a user quiet for exactly 60 s is still present.
constexpr double kUserIdleSeconds = 60;

bool anyRuleOn(const std::vector<settings::PoseRule>& rules) {
    return anyRuleEnabled(readActivityRules(rules));
}

// A hide rule that names no app does not count, even when enabled.
bool anyHideRuleOn(const std::vector<settings::PoseRule>& rules) {
    const std::vector<ActivityRule> read = readActivityRules(rules);
    return std::any_of(read.begin(), read.end(), [](const ActivityRule& rule) {
        return rule.enabled && rule.action == RuleAction::Hide && rule.appId;
    });
}

} // namespace

// Needs ready settings and a shown, awake character outside reminders-only mode. After that either
// reason is enough: AI enabled together with autonomous behaviour, or one enabled pose rule, which
// works with AI off.
bool CompanionRuntime::Activity::canPoll() const {
    const CompanionRuntime& r = *runtime;
    if (!r.settingsReady_ || !r.shown_ || r.sleep_.isSleeping() ||
        r.roamMode_ == RoamMode::RemindersOnly) {
        return false;
    }
    return (r.ai_.enabled && r.autonomyChosen_) || anyRuleOn(r.ai_.poseRules);
}

bool CompanionRuntime::Activity::isUserIdle() const {
    return runtime->idle_.idleForSeconds() > kUserIdleSeconds;
}

bool CompanionRuntime::Activity::isPoseSnoozed(const std::string& pose) const {
    return runtime->behavior_.isSnoozed(pose);
}

ActivityContext CompanionRuntime::Activity::context() const {
    return {runtime->manifest_.name, runtime->ai_, runtime->player_.getAvailableNames()};
}

void CompanionRuntime::Activity::onAnnouncement(schedules::Announcement announcement) {
    runtime->enqueueAnnouncement(std::move(announcement));
}

void CompanionRuntime::Activity::onActivityHideRules(const std::vector<std::string>& ruleIds,
                                                     const std::string&) {
    runtime->setActivityHideRules(ruleIds);
}

// A pose that comes at a bad moment is dropped, not kept for later: a performance, queued
// announcements, a busy runtime, sleep and reminders-only mode all go before it.
void CompanionRuntime::Activity::onActivityPose(const std::string& pose, RuleTrigger) {
    CompanionRuntime& r = *runtime;
    if (r.director_.isPerforming() || r.director_.queuedCount() > 0 || r.isBusy() ||
        r.sleep_.isSleeping() || r.roamMode_ == RoamMode::RemindersOnly) {
        return;
    }
    r.ports_.tickLoop.wake();
    // Only catalogue poses go to behavior_, the object isPoseSnoozed asks; any other name is
    // played as a reaction.
    if (isCataloguePose(pose)) {
        r.behavior_.triggerPose(pose);
    } else {
        r.reactions_.playReaction(pose);
    }
}

void CompanionRuntime::applyAiSettings(const settings::AppSettings& s) {
    // Compared before ai_ is overwritten; afterwards the two would be equal and the hide rules
    // would not be refreshed.
    const bool rulesChanged = s.ai.poseRules != ai_.poseRules;
    ai_ = s.ai;
    autonomyChosen_ = s.character.autonomousBehavior;
    if (!ai_.enabled || !autonomyChosen_ || roamMode_ == RoamMode::RemindersOnly) {
        activity_.resetCommentaryStreak();
    }
    if (rulesChanged) {
        activity_.refreshHideRules();
        // No rule is left that could hide the character, so the active ids are replaced by an
        // empty list.
        if (!anyHideRuleOn(ai_.poseRules)) {
            setActivityHideRules({});
        }
    }
}

// A refused test is answered with an event too. When the companion is both hidden and in
// reminders-only mode, hidden is the reason given.
void CompanionRuntime::runAiTest() {
    auto reply = [this](const AiTestOutcome& outcome) {
        (void)ports_.bus.emit(events::kAiTestResult, runtime_wire::aiTestResultPayload(outcome));
    };
    if (!shown_) {
        reply(AiTestOutcome::failed(kAiTestCompanionHidden));
        return;
    }
    if (roamMode_ == RoamMode::RemindersOnly) {
        reply(AiTestOutcome::failed(kAiTestRemindersOnly));
        return;
    }
    ports_.tickLoop.wake();
    activity_.triggerManualTest(reply);
}

} // namespace tiko::ui
