/*
 * Turns the saved pose rules into a normalised form and tests them against the application in
 * front. readActivityRule does the trimming, lower-casing and defaulting once, and the matching
 * functions rely on it: they lower the application's names but take the rule's match text as it
 * is. hideRuleIds also relies on it for the application id that a Hide rule must have.
 */
#include "activity_rules.h"

#include "base/unicode/unicode_text.h"
#include "ui/shared/settings/js_values.h"

#include <algorithm>
#include <array>

namespace tiko::ui {
namespace {

// Used in both directions, from name to RuleTrigger and back by position, so the order must follow
// the enum's values.
constexpr std::array<std::string_view, 5> kTriggerNames = {"opened-now", "long-focus",
                                                           "playing-media", "closed", "any"};

// The comparison is exact: "Closed" or an unknown name gives Any, as does an empty text.
RuleTrigger readTrigger(std::string_view text) {
    for (std::size_t i = 0; i < kTriggerNames.size(); ++i) {
        if (kTriggerNames[i] == text) {
            return static_cast<RuleTrigger>(i);
        }
    }
    return RuleTrigger::Any;
}

std::string lowerTrimmed(std::string_view text) {
    return text::asciiLower(values::trim(text));
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

} // namespace

std::string_view triggerName(RuleTrigger trigger) {
    return kTriggerNames[static_cast<std::size_t>(trigger)];
}

ActivityRule readActivityRule(const settings::PoseRule& rule) {
    ActivityRule out;
    out.id = rule.id;
    out.match = lowerTrimmed(rule.match);
    out.matchType = rule.matchType == "category" ? RuleMatchType::Category : RuleMatchType::App;
    // A blank id counts as none, so the rule falls back to matching by name.
    if (rule.appId && !values::trim(*rule.appId).empty()) {
        out.appId = lowerTrimmed(*rule.appId);
    }
    // Hiding needs an App rule with an id. A "hide" rule without one becomes a Pose rule, which is
    // what lets hideRuleIds dereference appId unchecked.
    const bool canHide = out.matchType == RuleMatchType::App && out.appId;
    out.action = rule.action == "hide" && canHide ? RuleAction::Hide : RuleAction::Pose;
    out.trigger = readTrigger(rule.trigger);
    out.pose = values::trim(rule.pose);
    out.enabled = rule.enabled;
    return out;
}

std::vector<ActivityRule> readActivityRules(const std::vector<settings::PoseRule>& rules) {
    std::vector<ActivityRule> out;
    out.reserve(rules.size());
    for (const auto& rule : rules) {
        out.push_back(readActivityRule(rule));
    }
    return out;
}

bool anyRuleEnabled(const std::vector<ActivityRule>& rules) {
    return std::any_of(rules.begin(), rules.end(), [](const ActivityRule& r) { return r.enabled; });
}

// Lower-cases the id, or the process name when the id is blank; the key is empty when both are.
std::string applicationKey(std::string_view appId, std::string_view processName) {
    const std::string id = values::trim(appId);
    return text::asciiLower(id.empty() ? values::trim(processName) : id);
}

// An id with a slash or backslash is a path and must equal the whole key, so the same executable
// name in another folder does not match. A bare "foo.exe" may equal either the process name or the
// key. The key is compared as given and must already be normalised, as applicationKey leaves it.
bool appIdMatches(std::string_view ruleAppId, std::string_view key,
                  const std::optional<std::string>& processName) {
    const std::string id = lowerTrimmed(ruleAppId);
    if (id.find_first_of("\\/") != std::string::npos) {
        return id == key;
    }
    return (processName && id == lowerTrimmed(*processName)) || id == key;
}

// Looks at neither enabled nor action; those are for the caller to test. A rule with an id is
// decided by the id alone, and its match text is not tried afterwards.
bool ruleMatches(const ActivityRule& rule, const ActivityApp& app) {
    if (rule.matchType == RuleMatchType::Category) {
        return rule.match == categoryName(app.category);
    }
    if (rule.appId) {
        return !app.key.empty() && appIdMatches(*rule.appId, app.key, app.processName);
    }
    // An empty text is found in every string, so without this the rule would match every
    // application.
    if (rule.match.empty()) {
        return false;
    }
    return contains(text::asciiLower(app.name), rule.match) ||
           (app.processName && contains(text::asciiLower(*app.processName), rule.match));
}

std::vector<std::string> hideRuleIds(const std::vector<ActivityRule>& rules,
                                     const ActivityApp& app) {
    std::vector<std::string> ids;
    for (const auto& rule : rules) {
        // The action must be tested before appId is dereferenced, since Pose rules may have none.
        // The ids come out in the order of the rules.
        if (rule.enabled && rule.action == RuleAction::Hide &&
            appIdMatches(*rule.appId, app.key, app.processName)) {
            ids.push_back(rule.id);
        }
    }
    return ids;
}

} // namespace tiko::ui
