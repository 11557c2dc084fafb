#pragma once

#include "ai_choices.h"
#include "app_choices.h"
#include "ui/shared/page/random_source.h"
#include "ui/shared/settings/app_settings.h"

#include <cstdint>
#include <string>

// The edits a pose rule's row makes. Each changes the fields the edit concerns, together with
// those that no longer fit: a rule without a program, or matching a category, can only play a
// pose.
namespace tiko::ui::settings_ai {

// "rule_{epoch ms}_{four base-36 characters}"
std::string newRuleId(std::int64_t nowMs, RandomSource& random);

// Plays "happy" when any program is opened; the program is still to be chosen.
settings::PoseRule newPoseRule(std::int64_t nowMs, RandomSource& random);

void setMatchType(settings::PoseRule& rule, MatchType type);

// Typing a keyword or a category drops the rule's program.
void setMatchText(settings::PoseRule& rule, std::string text);

// A program replaces the keyword; "legacy" turns the rule back into a keyword rule, keeping
// its keyword or, when it had none, turning its program's id into one; the empty entry clears
// both.
void pickApp(settings::PoseRule& rule, const AppPick& pick);

// "Stay off-screen" needs a program to watch for, so only application rules with one offer it.
bool canHide(const settings::PoseRule& rule);

// Refuses "hide" where canHide does not hold.
bool setAction(settings::PoseRule& rule, RuleAction action);

} // namespace tiko::ui::settings_ai
