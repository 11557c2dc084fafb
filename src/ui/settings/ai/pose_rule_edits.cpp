/*
 * Creates pose rules and applies a row's edits to them in place. The functions keep one rule
 * between fields: whatever clears a rule's program also sets its action back to Pose.
 * setMatchType, setMatchText and pickApp do that reset themselves, while setAction asks canHide
 * before it stores Hide.
 */
#include "pose_rule_edits.h"

#include <algorithm>

namespace tiko::ui::settings_ai {

namespace {

constexpr std::string_view kBase36 = "0123456789abcdefghijklmnopqrstuvwxyz";

void playPoseOnly(settings::PoseRule& rule) {
    rule.action = std::string(nameOf(RuleAction::Pose));
}

} // namespace

std::string newRuleId(std::int64_t nowMs, RandomSource& random) {
    std::string id = "rule_" + std::to_string(nowMs) + "_";
    for (int i = 0; i < 4; ++i) {
        // A draw of 0.5 gives 18, the character "i". The cap keeps a draw of 1.0, which gives 36,
        // on the last character instead of past the end.
        const auto digit = static_cast<std::size_t>(random.next() * 36);
        id += kBase36[std::min<std::size_t>(digit, 35)];
    }
    return id;
}

settings::PoseRule newPoseRule(std::int64_t nowMs, RandomSource& random) {
    settings::PoseRule rule;
    rule.id = newRuleId(nowMs, random);
    rule.match = "";
    rule.matchType = std::string(nameOf(MatchType::App));
    rule.appId = std::nullopt;
    rule.action = std::string(nameOf(RuleAction::Pose));
    rule.trigger = std::string(nameOf(RuleTrigger::OpenedNow));
    rule.pose = "happy";
    rule.enabled = true;
    return rule;
}

void setMatchType(settings::PoseRule& rule, MatchType type) {
    rule.matchType = std::string(nameOf(type));
    // Switching back to App does not bring the program back; the match text survives the switch
    // either way.
    if (type == MatchType::Category) {
        rule.appId = std::nullopt;
        playPoseOnly(rule);
    }
}

void setMatchText(settings::PoseRule& rule, std::string text) {
    rule.match = std::move(text);
    rule.appId = std::nullopt;
    playPoseOnly(rule);
}

void pickApp(settings::PoseRule& rule, const AppPick& pick) {
    switch (pick.kind) {
    case AppPick::Kind::App:
        // The action is kept, so a rule that hides goes on hiding when one program is swapped for
        // another.
        rule.appId = pick.appId;
        rule.match = "";
        break;
    case AppPick::Kind::Legacy:
        // A rule without a program is already a keyword rule and stays as it is.
        if (rule.appId) {
            if (rule.match.empty()) {
                // Copied before the reset below, which destroys the id.
                rule.match = *rule.appId;
            }
            rule.appId = std::nullopt;
            playPoseOnly(rule);
        }
        break;
    case AppPick::Kind::None:
        rule.appId = std::nullopt;
        rule.match = "";
        playPoseOnly(rule);
        break;
    }
}

bool canHide(const settings::PoseRule& rule) {
    return rule.matchType == nameOf(MatchType::App) && rule.appId.has_value();
}

bool setAction(settings::PoseRule& rule, RuleAction action) {
    if (action == RuleAction::Hide && !canHide(rule)) {
        return false;
    }
    rule.action = std::string(nameOf(action));
    return true;
}

} // namespace tiko::ui::settings_ai
