#pragma once

#include "activity_category.h"
#include "ui/shared/settings/app_settings.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tiko::ui {

// The moment in an application's visit that a rule reacts to.
enum class RuleTrigger { OpenedNow, LongFocus, PlayingMedia, Closed, Any };
enum class RuleMatchType { App, Category };
// A pose plays it; a hide rule walks the character off while the application is in front.
enum class RuleAction { Pose, Hide };

// "opened-now", "long-focus", "playing-media", "closed", "any".
std::string_view triggerName(RuleTrigger trigger);

// An activity rule of the settings, read into its parts.
struct ActivityRule {
    std::string id;
    std::string match; // trimmed and lower-cased
    RuleMatchType matchType = RuleMatchType::App;
    std::optional<std::string> appId; // trimmed and lower-cased
    RuleAction action = RuleAction::Pose;
    RuleTrigger trigger = RuleTrigger::Any;
    std::string pose;
    bool enabled = true;
};

// Texts that name nothing known read as the defaults ("app", "pose", "any"); only an app rule
// with an application id can hide.
ActivityRule readActivityRule(const settings::PoseRule& rule);
std::vector<ActivityRule> readActivityRules(const std::vector<settings::PoseRule>& rules);

bool anyRuleEnabled(const std::vector<ActivityRule>& rules);

// An application in front, as rules see it.
struct ActivityApp {
    std::string name;
    std::string key; // the application id, or the process name when there is none; lower case
    std::optional<std::string> processName;
    ActivityCategory category = ActivityCategory::Other;
};

// The lower-cased, trimmed application id, or the process name when the id is blank.
std::string applicationKey(std::string_view appId, std::string_view processName);

// A rule's application id names a full path (it holds a slash) that must equal the key, or else
// a program that must equal the process name or the key.
bool appIdMatches(std::string_view ruleAppId, std::string_view key,
                  const std::optional<std::string>& processName);

// Category rules compare the category; app rules with an id compare the application; any other
// rule looks for its keyword in the application or process name.
bool ruleMatches(const ActivityRule& rule, const ActivityApp& app);

// The enabled hide rules for this application, in list order.
std::vector<std::string> hideRuleIds(const std::vector<ActivityRule>& rules,
                                     const ActivityApp& app);

} // namespace tiko::ui
