/*
 * Turns one stored pose rule into the row the table draws, without changing the rule. poseRuleRow
 * reads the stored names back into enums, with a default for a name it does not know, and then
 * picks a text field or a list of programs. For the list, ruleAppChoices builds the entries and
 * shownPick names the selected one. The two must agree: a pick that shownPick can return needs an
 * entry in the list.
 */
#include "pose_rule_rows.h"

#include "panel_labels.h"

namespace tiko::ui::settings_ai {

namespace {

std::vector<AppChoice> ruleAppChoices(const settings::PoseRule& rule,
                                      const std::vector<InstalledApp>& apps,
                                      std::string_view filter) {
    std::vector<AppChoice> out = {{AppPick::none(), std::string(labels::kChooseAppEntry)}};
    if (!rule.match.empty() && !rule.appId) {
        out.push_back({AppPick::legacy(), "Legacy keyword: " + rule.match});
    }
    // With an empty catalogue and a program set, the row shows the list and not the text field.
    // This entry is the way back: picking it makes pickApp drop the program, and the next row has
    // the text field.
    if (rule.appId && apps.empty()) {
        out.push_back({AppPick::legacy(), std::string(labels::kUseKeywordEntry)});
    }
    // Covers a program that has left the catalogue as well as an empty catalogue; without this
    // entry the selected pick would be missing from the list.
    if (rule.appId && !findApp(apps, *rule.appId)) {
        out.push_back({AppPick::app(*rule.appId), std::string(labels::kSavedAppEntry)});
    }
    for (const auto& app : apps) {
        // A rule without a program equals no id here, so the filter alone decides.
        if (app.id == rule.appId || matchesFilter(app, filter)) {
            out.push_back({AppPick::app(app.id), appEntryLabel(app)});
        }
    }
    return out;
}

AppPick shownPick(const settings::PoseRule& rule) {
    if (rule.appId) {
        return AppPick::app(*rule.appId);
    }
    return rule.match.empty() ? AppPick::none() : AppPick::legacy();
}

} // namespace

PoseRuleRow poseRuleRow(const settings::PoseRule& rule, const std::vector<InstalledApp>& apps,
                        std::string_view filter) {
    PoseRuleRow row;
    row.id = rule.id;
    row.enabled = rule.enabled;
    row.matchType = fromName<MatchType>(rule.matchType).value_or(MatchType::App);
    const bool category = row.matchType == MatchType::Category;

    // An application rule with a program gets the list even when the catalogue is empty, because a
    // text field could not show which program it has.
    if (category || (apps.empty() && !rule.appId)) {
        row.appCell = RuleAppCell::TextField;
        row.matchText = rule.match;
        row.textPlaceholder =
            category ? labels::kRuleCategoryPlaceholder : labels::kLegacyKeywordPlaceholder;
        row.textName = category ? labels::kRuleCategoryName : labels::kLegacyKeywordName;
    } else {
        row.appCell = RuleAppCell::Choice;
        row.appChoices = ruleAppChoices(rule, apps, filter);
        row.appShown = shownPick(rule);
    }

    row.action = fromName<RuleAction>(rule.action).value_or(RuleAction::Pose);
    row.actions = {RuleAction::Pose};
    if (rule.appId) {
        row.actions.push_back(RuleAction::Hide);
    }
    row.actionEnabled = !category;
    const bool hides = row.action == RuleAction::Hide;
    row.trigger = fromName<RuleTrigger>(rule.trigger).value_or(RuleTrigger::Any);
    // A hiding rule keeps its stored trigger and pose; they are still shown but cannot be edited.
    row.triggerEnabled = !hides;
    row.pose = rule.pose;
    row.poseEnabled = !hides;
    return row;
}

} // namespace tiko::ui::settings_ai
