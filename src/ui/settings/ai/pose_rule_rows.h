#pragma once

#include "ai_choices.h"
#include "app_choices.h"
#include "installed_apps.h"
#include "ui/shared/settings/app_settings.h"

#include <string>
#include <string_view>
#include <vector>

namespace tiko::ui::settings_ai {

// How the "App / category" cell of a rule is edited.
enum class RuleAppCell {
    TextField, // a category, or a keyword while there is no catalogue to choose from
    Choice,
};

// One rule of the pose-rules table as the view draws it.
struct PoseRuleRow {
    std::string id;
    bool enabled = true;
    MatchType matchType = MatchType::App;

    RuleAppCell appCell = RuleAppCell::Choice;
    // TextField
    std::string matchText;
    std::string_view textPlaceholder;
    std::string_view textName; // accessible name
    // Choice
    std::vector<AppChoice> appChoices;
    AppPick appShown;

    RuleAction action = RuleAction::Pose;
    std::vector<RuleAction> actions; // offered, in order
    bool actionEnabled = true;
    RuleTrigger trigger = RuleTrigger::Any;
    bool triggerEnabled = true;
    std::string pose;
    bool poseEnabled = true;
};

// `filter` narrows the catalogue entries of the application choices; a rule's own program is
// always offered.
PoseRuleRow poseRuleRow(const settings::PoseRule& rule, const std::vector<InstalledApp>& apps,
                        std::string_view filter);

} // namespace tiko::ui::settings_ai
