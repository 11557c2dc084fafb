/*
 * Checks how pose rules are created, edited, shown as rows, saved and removed. Some tests call the
 * edit and row functions directly on rules built by a small helper, while the others go through
 * the panel model and read back what the store holds. The rules that bind the fields run through
 * both kinds: a keyword and a program exclude each other, hiding needs a program, and a category
 * rule has no program and so cannot hide. An edit that breaks one of these changes the dependent
 * fields too or is refused.
 */
#include "panel_rig.h"
#include "ui/settings/ai/pose_rule_edits.h"
#include "ui/settings/ai/pose_rule_rows.h"
#include "ui/shared/characters/pose_catalogue.h"

#include <gtest/gtest.h>
#include <regex>

using namespace tiko;
using namespace tiko::test;

namespace {

using settings::PoseRule;

// The trigger and pose differ from those of a newly added rule, so an edit that wrongly reset them
// to the defaults would show up when whole rules are compared. The id is the same in each rule,
// which keeps it out of the comparison.
PoseRule rule(const char* match, std::optional<std::string> appId, const char* action = "pose",
              const char* matchType = "app") {
    PoseRule r;
    r.id = "r1";
    r.match = match;
    r.matchType = matchType;
    r.appId = std::move(appId);
    r.action = action;
    r.trigger = "long-focus";
    r.pose = "wave";
    return r;
}

std::vector<std::string> labelsOf(const std::vector<AppChoice>& choices) {
    std::vector<std::string> out;
    for (const auto& c : choices) {
        out.push_back(c.label);
    }
    return out;
}

TEST(PoseRules, AddingAppendsADefaultRuleWithATimeStampedId) {
    PanelRig rig;
    rig.model->addPoseRule();
    // The id carries the clock's milliseconds, so five more turn the stamp 1718010000000 into
    // 1718010000005 in the second rule.
    rig.clock.advance(5);
    rig.model->addPoseRule();

    const auto rules = rig.stored().ai.poseRules;
    ASSERT_EQ(rules.size(), 2u);
    EXPECT_TRUE(std::regex_match(rules[0].id, std::regex("rule_1718010000000_[0-9a-z]{4}")))
        << rules[0].id;
    EXPECT_TRUE(std::regex_match(rules[1].id, std::regex("rule_1718010000005_[0-9a-z]{4}")))
        << rules[1].id;
    // Starting from a copy carries over the random id, which cannot be spelled out here. The other
    // fields are overwritten with the expected defaults, and the comparison then covers the whole
    // rule.
    PoseRule expected = rules[0];
    expected.match = "";
    expected.matchType = "app";
    expected.appId = std::nullopt;
    expected.action = "pose";
    expected.trigger = "opened-now";
    expected.pose = "happy";
    expected.enabled = true;
    EXPECT_EQ(rules[0], expected);
}

TEST(PoseRules, RandomDrawsAtTheEdgesStayBase36) {
    struct Draws final : ui::RandomSource {
        std::vector<double> values{0.0, 0.999999, 0.5, 0.2777};
        std::size_t next_ = 0;
        double next() override { return values[next_++ % values.size()]; }
    } draws;
    EXPECT_EQ(newRuleId(42, draws), "rule_42_0zi9");
}

// Each row applies one edit and compares the complete rule, so a field that should have stayed is
// checked as well as the one that changed. Losing the program takes "hide" back to "pose" in the
// same edit. Switching to the legacy keyword copies the program id into the match text when that
// text is empty and keeps the text otherwise.
TEST(PoseRules, EditsChangeTheFieldsThatNoLongerFit) {
    struct Row {
        const char* name;
        PoseRule before;
        // Edits that can be refused check their own return value inside the lambda; the row then
        // also shows that a refusal left the rule untouched.
        std::function<void(PoseRule&)> edit;
        PoseRule after;
    };
    const std::string code = kCodeId;
    const Row rows[] = {
        {"category drops the program and hiding", rule("", code, "hide"),
         [](PoseRule& r) { setMatchType(r, MatchType::Category); },
         rule("", std::nullopt, "pose", "category")},
        {"back to application keeps the rest", rule("coding", std::nullopt, "pose", "category"),
         [](PoseRule& r) { setMatchType(r, MatchType::App); }, rule("coding", std::nullopt)},
        {"typing a keyword drops the program", rule("", code, "hide"),
         [](PoseRule& r) { setMatchText(r, "zed"); }, rule("zed", std::nullopt)},
        {"a program replaces the keyword", rule("code", std::nullopt),
         [&](PoseRule& r) { pickApp(r, AppPick::app(code)); }, rule("", code)},
        {"legacy turns the program into a keyword", rule("", code, "hide"),
         [](PoseRule& r) { pickApp(r, AppPick::legacy()); }, rule(kCodeId, std::nullopt)},
        {"legacy keeps an existing keyword", rule("editor", code, "hide"),
         [](PoseRule& r) { pickApp(r, AppPick::legacy()); }, rule("editor", std::nullopt)},
        {"legacy on a keyword rule changes nothing", rule("editor", std::nullopt),
         [](PoseRule& r) { pickApp(r, AppPick::legacy()); }, rule("editor", std::nullopt)},
        {"the empty entry clears both", rule("", code, "hide"),
         [](PoseRule& r) { pickApp(r, AppPick::none()); }, rule("", std::nullopt)},
        {"hide with a program", rule("", code),
         [](PoseRule& r) { EXPECT_TRUE(setAction(r, RuleAction::Hide)); }, rule("", code, "hide")},
        {"no hide without a program", rule("code", std::nullopt),
         [](PoseRule& r) { EXPECT_FALSE(setAction(r, RuleAction::Hide)); },
         rule("code", std::nullopt)},
    };
    for (const Row& row : rows) {
        PoseRule r = row.before;
        row.edit(r);
        EXPECT_EQ(r, row.after) << row.name;
    }
}

TEST(PoseRules, ACategoryRuleCannotHideButKeepsItsPoseAndTriggerEditable) {
    PanelRig rig;
    rig.model->sectionOpened();
    rig.model->addPoseRule();
    const std::string id = rig.ai().poseRules[0].id;
    rig.model->pickRuleApp(id, AppPick::app(kCodeId));
    // The program has to be picked first, since hiding is refused for a rule without one.
    rig.model->setRuleAction(id, RuleAction::Hide);
    ASSERT_EQ(rig.ai().poseRules[0].action, "hide");

    rig.model->setRuleMatchType(id, MatchType::Category);
    // Taken after the switch to a category, which is itself a save; the refused hide that follows
    // must not add another patch.
    const auto saves = rig.patches.size();
    rig.model->setRuleAction(id, RuleAction::Hide);
    EXPECT_EQ(rig.patches.size(), saves);

    const PoseRuleRow row = rig.view().rules.rows.at(0);
    EXPECT_EQ(row.action, RuleAction::Pose);
    EXPECT_FALSE(row.actionEnabled);
    EXPECT_EQ(row.actions, std::vector<RuleAction>{RuleAction::Pose});
    EXPECT_TRUE(row.triggerEnabled);
    EXPECT_TRUE(row.poseEnabled);
    EXPECT_EQ(row.appCell, RuleAppCell::TextField);

    rig.model->setRuleMatchText(id, "coding");
    rig.model->setRuleTrigger(id, RuleTrigger::LongFocus);
    rig.model->setRulePose(id, "sit");
    rig.model->setRuleEnabled(id, false);
    // Reads the rule back from storage after four separate edits, which shows that each one built
    // on the rule left by the edit before it and did not restore older fields.
    const PoseRule saved = rig.stored().ai.poseRules.at(0);
    EXPECT_EQ(saved.matchType, "category");
    EXPECT_EQ(saved.match, "coding");
    EXPECT_EQ(saved.appId, std::nullopt);
    EXPECT_EQ(saved.trigger, "long-focus");
    EXPECT_EQ(saved.pose, "sit");
    EXPECT_FALSE(saved.enabled);
}

// The list starts with the empty entry, and what comes next depends on the rule. A keyword adds
// its legacy entry, and a program that is not in the catalogue adds a "Saved app" entry so that
// the current choice stays visible. With no catalogue at all, a program rule still gets a list,
// with a way over to a keyword, while a keyword rule falls back to a text field.
TEST(PoseRules, RowsOfferTheApplicationChoiceTheRuleNeeds) {
    const std::vector<InstalledApp> catalogue = readCatalogue(twoApps());
    const std::string codeLabel = appEntryLabel(catalogue[0]);
    const std::string spotifyLabel = appEntryLabel(catalogue[1]);
    const std::string gone = "c:\\old\\gone.exe";
    struct Row {
        const char* name;
        PoseRule rule;
        bool catalogued;
        // Compared with the programs without regard to case: "studio" finds "Visual Studio Code".
        // The rule's own program stays in the list even when it does not match, as the Spotify row
        // shows.
        const char* filter;
        std::vector<std::string> choices; // empty: a text field
        AppPick shown;
    };
    const Row rows[] = {
        {"a keyword rule",
         rule("code", std::nullopt),
         true,
         "",
         {"Choose an installed app…", "Legacy keyword: code", codeLabel, spotifyLabel},
         AppPick::legacy()},
        {"a new rule",
         rule("", std::nullopt),
         true,
         "",
         {"Choose an installed app…", codeLabel, spotifyLabel},
         AppPick::none()},
        {"a program the catalogue lost",
         rule("", gone),
         true,
         "",
         {"Choose an installed app…", "Saved app (not found in catalog)", codeLabel, spotifyLabel},
         AppPick::app(gone)},
        {"a program without a catalogue",
         rule("", gone),
         false,
         "",
         {"Choose an installed app…", "Use an app keyword instead",
          "Saved app (not found in catalog)"},
         AppPick::app(gone)},
        {"the own program passes the filter",
         rule("", kSpotifyId),
         true,
         "studio",
         {"Choose an installed app…", codeLabel, spotifyLabel},
         AppPick::app(kSpotifyId)},
        {"others are filtered",
         rule("", std::nullopt),
         true,
         "studio",
         {"Choose an installed app…", codeLabel},
         AppPick::none()},
        {"a keyword without a catalogue", rule("code", std::nullopt), false, "", {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const PoseRuleRow view = poseRuleRow(
            row.rule, row.catalogued ? catalogue : std::vector<InstalledApp>{}, row.filter);
        // An empty list marks the one case drawn as a text field, where the row's expected pick
        // has no meaning and is not looked at.
        if (row.choices.empty()) {
            EXPECT_EQ(view.appCell, RuleAppCell::TextField);
            EXPECT_EQ(view.matchText, "code");
            EXPECT_EQ(view.textPlaceholder, "App keyword (catalog unavailable)");
            EXPECT_EQ(view.textName, "Legacy app keyword");
            continue;
        }
        EXPECT_EQ(view.appCell, RuleAppCell::Choice);
        EXPECT_EQ(labelsOf(view.appChoices), row.choices);
        EXPECT_EQ(view.appShown, row.shown);
    }
}

TEST(PoseRules, AHidingRuleOffersHideAndLocksItsTriggerAndPose) {
    // The catalogue is empty here, so the offer to hide rests on the rule having a program and not
    // on that program being found. The locked trigger and pose still show their saved values.
    const PoseRuleRow hiding = poseRuleRow(rule("", kCodeId, "hide"), {}, "");
    EXPECT_EQ(hiding.actions, (std::vector<RuleAction>{RuleAction::Pose, RuleAction::Hide}));
    EXPECT_TRUE(hiding.actionEnabled);
    EXPECT_FALSE(hiding.triggerEnabled);
    EXPECT_FALSE(hiding.poseEnabled);
    EXPECT_EQ(hiding.trigger, RuleTrigger::LongFocus);
    EXPECT_EQ(hiding.pose, "wave");

    // A category is typed in even though the catalogue is full, because the match type decides
    // before the list of programs does.
    const PoseRuleRow category =
        poseRuleRow(rule("music", std::nullopt, "pose", "category"), readCatalogue(twoApps()), "");
    EXPECT_EQ(category.appCell, RuleAppCell::TextField);
    EXPECT_EQ(category.textPlaceholder, "coding, reading...");
    EXPECT_EQ(category.textName, "Rule category");
}

// Both rules are added at the same clock time, so their ids differ in the random ending alone, and
// removal has to compare the whole id. An unknown id must not cause a save, not even one that
// writes back the same list.
TEST(PoseRules, RemovingSavesTheRestAndUnknownIdsChangeNothing) {
    PanelRig rig;
    rig.model->addPoseRule();
    rig.model->addPoseRule();
    // A copy, because the list inside the store changes with the removals while the ids are still
    // needed.
    const auto rules = rig.ai().poseRules;
    const auto saves = rig.patches.size();
    rig.model->setRulePose("no-such-rule", "jump");
    rig.model->removePoseRule("no-such-rule");
    EXPECT_EQ(rig.patches.size(), saves);

    rig.model->removePoseRule(rules[0].id);
    ASSERT_EQ(rig.stored().ai.poseRules.size(), 1u);
    EXPECT_EQ(rig.stored().ai.poseRules[0].id, rules[1].id);
    EXPECT_TRUE(rig.view().rules.rows.size() == 1);
    rig.model->removePoseRule(rules[1].id);
    EXPECT_TRUE(rig.view().rules.rows.empty());
}

// The six standard poses hold indexes 0 to 5, so the first catalogue pose sits at index 6, where
// its label gains the "(Custom)" ending that tells it apart.
TEST(PoseRules, PosesAreTheStandardSixThenTheCustomCatalogue) {
    const auto& poses = poseChoices();
    ASSERT_EQ(poses.size(), 6 + ui::poseCatalogue().size());
    EXPECT_EQ(poses[0], (PoseChoice{"happy", "Happy"}));
    EXPECT_EQ(poses[5], (PoseChoice{"jump", "Jump"}));
    const auto& first = ui::poseCatalogue().front();
    EXPECT_EQ(poses[6], (PoseChoice{first.id, first.label + " (Custom)"}));
}

} // namespace
