/*
 * Plays the pose of each rule that is enabled, fits the trigger and the application, and names a
 * clip the character has and that is not snoozed. The repeat guard is kept by rule id across
 * triggers and applications: a rule that fired at 0 ms is skipped at 29,999 and may fire again at
 * 30,000.
 */
#include "pose_rule_firing.h"

#include <algorithm>

namespace tiko::ui {

void PoseRuleFiring::fire(const RulesInForce& rules, const ActivityApp& app, RuleTrigger trigger,
                          std::int64_t nowMs) {
    for (const auto& rule : rules.rules) {
        if (!rule.enabled || (rule.trigger != RuleTrigger::Any && rule.trigger != trigger) ||
            !ruleMatches(rule, app) || !playable(rule, rules.poses)) {
            continue;
        }
        if (const auto last = lastFiredMs_.find(rule.id);
            last != lastFiredMs_.end() && nowMs - last->second < kRepeatGuardMs) {
            continue;
        }
        // Recorded only when the pose is passed on, so a snoozed or missing pose does not start
        // the guard.
        lastFiredMs_[rule.id] = nowMs;
        ports_.onActivityPose(rule.pose, trigger);
    }
}

bool PoseRuleFiring::playable(const ActivityRule& rule,
                              const std::vector<std::string>& poses) const {
    return rule.action == RuleAction::Pose &&
           std::find(poses.begin(), poses.end(), rule.pose) != poses.end() &&
           !ports_.isPoseSnoozed(rule.pose);
}

} // namespace tiko::ui
