/*
 * Checks how a stored pose rule is read into its normalized form, how that form is matched against
 * an application, and how an application's key is built. Matching goes through
 * `readActivityRule()` first, because `ruleMatches()` takes its result and not the stored rule.
 * Ids from rules and application keys are both brought to lower case, so the two can be compared
 * directly.
 */
#include "ui/companion/activity/activity_rules.h"

#include <gtest/gtest.h>

namespace tiko::ui {
namespace {

// Leaves `trigger` at its default; `id` and `pose` are fixed because no expectation here reads
// them.
settings::PoseRule poseRule(std::string match, std::string matchType,
                            std::optional<std::string> appId, std::string action) {
    settings::PoseRule rule;
    rule.id = "r";
    rule.match = std::move(match);
    rule.matchType = std::move(matchType);
    rule.appId = std::move(appId);
    rule.action = std::move(action);
    rule.pose = "wave";
    return rule;
}

TEST(ActivityRules, OnlyAppRulesWithAnApplicationCanHide) {
    // A hide request that does not qualify is read as Pose, not rejected. The action text is
    // case-sensitive, so "Hide" falls back too, and an id of blanks counts as none.
    const struct {
        const char* name;
        settings::PoseRule rule;
        RuleAction action;
    } rows[] = {
        {"app rule with an id", poseRule("", "app", "game.exe", "hide"), RuleAction::Hide},
        {"keyword rule", poseRule("game", "app", std::nullopt, "hide"), RuleAction::Pose},
        {"blank id", poseRule("game", "app", "  ", "hide"), RuleAction::Pose},
        {"category rule", poseRule("gaming", "category", "game.exe", "hide"), RuleAction::Pose},
        {"other action text", poseRule("", "app", "game.exe", "Hide"), RuleAction::Pose},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(readActivityRule(row.rule).action, row.action) << row.name;
    }
    // Unknown words fall back instead of failing: "Category" with a capital is not the category
    // type and reads as App, and "sometimes" reads as Any. Match and id are trimmed and lowered.
    settings::PoseRule unknown = poseRule(" Code ", "Category", " C:\\Apps\\X.exe ", "pose");
    unknown.trigger = "sometimes";
    const ActivityRule read = readActivityRule(unknown);
    EXPECT_EQ(read.trigger, RuleTrigger::Any);
    EXPECT_EQ(read.matchType, RuleMatchType::App);
    EXPECT_EQ(read.match, "code");
    EXPECT_EQ(read.appId, "c:\\apps\\x.exe");
}

TEST(ActivityRules, MatchingAnApplication) {
    const ActivityApp editor{"VS Code", "c:\\program files\\vs code\\code.exe", "Code.exe",
                             ActivityCategory::Coding};
    // Same key but no process name: rules for the bare name "code.exe" then fail, although the key
    // ends in it.
    ActivityApp closedEditor = editor;
    closedEditor.processName.reset();
    const struct {
        const char* name;
        settings::PoseRule rule;
        ActivityApp app;
        bool matches;
    } rows[] = {
        {"full path equals the key",
         poseRule("", "app", "C:\\Program Files\\VS Code\\Code.exe", "pose"), editor, true},
        {"another path", poseRule("", "app", "d:\\vs code\\code.exe", "pose"), editor, false},
        {"program name equals the process", poseRule("", "app", "code.exe", "pose"), editor, true},
        {"program name without a process", poseRule("", "app", "code.exe", "pose"), closedEditor,
         false},
        {"keyword in the name", poseRule("vs", "app", std::nullopt, "pose"), editor, true},
        {"keyword in the process", poseRule("code.exe", "app", std::nullopt, "pose"), editor, true},
        {"keyword only in a process not given", poseRule("code.exe", "app", std::nullopt, "pose"),
         closedEditor, false},
        {"empty keyword", poseRule("  ", "app", std::nullopt, "pose"), editor, false},
        {"category", poseRule(" Coding ", "category", std::nullopt, "pose"), editor, true},
        {"other category", poseRule("media", "category", std::nullopt, "pose"), editor, false},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(ruleMatches(readActivityRule(row.rule), row.app), row.matches) << row.name;
    }
}

TEST(ActivityRules, ApplicationKeyFallsBackToTheProcessName) {
    EXPECT_EQ(applicationKey(" C:\\Apps\\Game.exe ", "Game.exe"), "c:\\apps\\game.exe");
    // A path of blanks counts as missing, so the process name is trimmed and lowered in its place.
    EXPECT_EQ(applicationKey("  ", " Game.EXE "), "game.exe");
}

} // namespace
} // namespace tiko::ui
