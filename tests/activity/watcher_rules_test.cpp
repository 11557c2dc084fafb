/*
 * Checks the pose and hide rules: which moment fires a rule, how often, and for which application.
 * Each test hands rules to a rig, puts windows in front for some seconds and compares the poses or
 * hides that the fake companion recorded. Polls come every 5 s, so a change of window or title
 * shows at the next multiple of five. Most of the tests switch comments off; long focus needs them
 * on, as its pose comes with a comment.
 */
#include "watcher_rig.h"

#include <gtest/gtest.h>

namespace tiko::ui {
namespace {

using namespace watcher_rig;
using Pose = FakeActivityPorts::Pose;

ActiveWindow firefox(const std::string& title) {
    return window("Firefox", "firefox.exe", title);
}

ActiveWindow game() {
    return window("Space Game", "Game.exe");
}

// Rules only: no comments are asked for.
struct RulesRig : WatcherRig {
    // Starts the watcher at once, so the rules have to be passed in. What a test sets right
    // afterwards, such as snoozed poses, still counts for the first poll at 5 s.
    explicit RulesRig(std::vector<settings::PoseRule> rules) {
        ai().enabled = false;
        ai().poseRules = std::move(rules);
        watcher.start();
    }
};

TEST(WatcherRules, EachRuleFiresOnItsOwnAndNoRuleTwiceWithinThirtySeconds) {
    // "cartwheel" is not among the avatar's poses and "jump" is snoozed, so neither fires. At 15 s
    // the new title counts as media: "media" waves although another rule waved 10 s before, while
    // "every" is still within its own 30 s.
    RulesRig rig({rule("opened", "opened-now", "wave", "firefox"),
                  rule("media", "playing-media", "wave", "firefox"),
                  rule("every", "any", "dance", "firefox"),
                  rule("no clip", "opened-now", "cartwheel", "firefox"),
                  rule("snoozed", "opened-now", "jump", "firefox")});
    rig.ports.snoozed = {"jump"};
    rig.run(firefox("Blog"), 10);
    rig.run(firefox("Now playing - Blog"), 10);
    const std::vector<Pose> fired = {{"wave", RuleTrigger::OpenedNow, 5},
                                     {"dance", RuleTrigger::OpenedNow, 5},
                                     {"wave", RuleTrigger::PlayingMedia, 15}};
    EXPECT_EQ(rig.ports.poses, fired);

    // Each moment comes once per visit, however long the guard has been over.
    rig.run(60);
    EXPECT_EQ(rig.ports.poses, fired);
}

TEST(WatcherRules, LongFocusFiresOncePerVisit) {
    // In the second row 180 s and 120 s add up to 300 s across two editors. In the third the
    // second visit begins at 400 + 60 = 460 s, so its long focus comes at 760 s.
    const struct {
        const char* name;
        std::vector<std::pair<ActiveWindow, std::int64_t>> stints;
        std::vector<std::int64_t> firedAt;
    } rows[] = {
        // A comment every 5 minutes, the pose only with the first.
        {"one editor for half an hour", {{editor(), 1800}}, {300}},
        // The streak reaches 5 minutes during the second editor's visit, which then has had
        // its long focus.
        {"two editors in a row", {{editor(), 180}, {otherEditor(), 300}}, {300}},
        {"back after a break", {{editor(), 400}, {chat(), 60}, {editor(), 400}}, {300, 760}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        WatcherRig rig;
        settings::PoseRule focus = rule("focus", "long-focus", "stretch", "coding");
        // Compares "coding" with the window's category instead of its application, so either
        // editor satisfies the rule.
        focus.matchType = "category";
        rig.ai().poseRules = {focus};
        rig.ai().cooldownMinutes = 5;
        rig.watcher.start();
        for (const auto& [front, seconds] : row.stints) {
            rig.run(front, seconds);
        }
        std::vector<std::int64_t> firedAt;
        for (const auto& pose : rig.ports.poses) {
            EXPECT_EQ(pose.trigger, RuleTrigger::LongFocus);
            firedAt.push_back(pose.atSeconds);
        }
        EXPECT_EQ(firedAt, row.firedAt);
        EXPECT_GE(rig.host.requests.size(), 1u);
    }
}

TEST(WatcherRules, ClosingCountsAfterFifteenSecondsInFront) {
    const struct {
        const char* name;
        std::string match;
        std::int64_t inFront;
        bool fires;
    } rows[] = {
        {"10 s", "slack", 10, false},
        {"15 s", "slack", 15, true},
        // A closed application is named without its process.
        {"rule naming the process", "slack.exe", 60, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The watcher is told only of the window in front, so an application counts as closed once
        // another takes its place.
        RulesRig rig({rule("bye", "closed", "wave", row.match)});
        rig.run(chat(), row.inFront);
        rig.run(editor(), 10);
        EXPECT_EQ(rig.ports.poses.size(), row.fires ? 1u : 0u);
    }
}

TEST(WatcherRules, HideRulesHoldWhileTheirApplicationIsInFront) {
    settings::PoseRule byPath = rule("by path", "any", "wave", "");
    byPath.appId = "C:\\Apps\\Game.exe";
    byPath.action = "hide";
    settings::PoseRule byProgram = byPath;
    byProgram.id = "by program";
    // A bare file name matches as well as the full path above, and the case of either does not
    // matter.
    byProgram.appId = "game.exe";
    RulesRig rig({byPath, byProgram});
    using Hide = FakeActivityPorts::Hide;
    const Hide gameHides{{"by path", "by program"}, "c:\\apps\\game.exe"};
    const Hide comesBack{{}, ""};

    // Hides are reported on a change only: these 10 s hold two polls but give one entry. The
    // editor's entry has no ids yet carries its own key.
    rig.run(game(), 10);
    rig.run(editor(), 5);
    rig.run(game(), 5);
    EXPECT_EQ(rig.ports.hides,
              (std::vector<Hide>{gameHides, {{}, "c:\\apps\\code.exe"}, gameHides}));

    rig.ports.hides.clear();
    rig.run(withStatus(WindowStatus::Blocked), 10);
    rig.run(game(), 10);
    // Makes the watcher report the same hides once more, though the game stayed in front.
    rig.watcher.refreshHideRules();
    rig.run(game(), 5);
    rig.run(withStatus(WindowStatus::Unavailable), 5);
    EXPECT_EQ(rig.ports.hides, (std::vector<Hide>{comesBack, gameHides, gameHides, comesBack}));
    // Hide rules play no pose, even with "wave" and the trigger "any" set.
    EXPECT_TRUE(rig.ports.poses.empty());
}

} // namespace
} // namespace tiko::ui
