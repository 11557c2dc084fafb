/*
 * Checks how the watcher adds up time in one kind of application until five minutes call for a
 * comment. Each poll, 5 s apart, credits the time since the one before, within limits, to the
 * streak of the window in front. The tests interrupt that sum with other windows, sleep, a slow
 * host, a pause or a stop, and read the outcome from the second at which the comment was
 * requested. The last two ask when the watcher polls at all and what becomes of an answer that
 * arrives too late.
 */
#include "watcher_rig.h"

#include <gtest/gtest.h>

namespace tiko::ui {
namespace {

using namespace watcher_rig;

struct Stint {
    Result<ActiveWindow> front;
    std::int64_t seconds;
};

void runStints(WatcherRig& rig, const std::vector<Stint>& stints) {
    for (const auto& stint : stints) {
        rig.run(stint.front, stint.seconds);
    }
}

TEST(WatcherStreak, AShortLookElsewhereIsGraceALongerOneStartsOver) {
    // Up to 30 s elsewhere keeps the streak but adds nothing to it: 240 + 30 + 60 = 330 s. In the
    // third row the poll at 275 s is past that limit and begins the chat streak with 5 s, which
    // grows to 300 s at 570 s.
    const struct {
        const char* name;
        std::vector<Stint> stints;
        std::int64_t commentAt; // seconds since the start
        const char* category;
        const char* app;
    } rows[] = {
        // 4 min + 20 s of chat + 1 min: the comment comes at 5 min of editor time.
        {"20 s of chat", {{editor(), 240}, {chat(), 20}, {editor(), 90}}, 320, "coding", "VS Code"},
        {"30 s of chat", {{editor(), 240}, {chat(), 30}, {editor(), 90}}, 330, "coding", "VS Code"},
        // The sixth chat poll (35 s) starts a chat streak of 5 s.
        {"40 s of chat", {{editor(), 240}, {chat(), 360}}, 570, "chat", "Slack"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        WatcherRig rig;
        rig.watcher.start();
        runStints(rig, row.stints);
        // One request per row, since the default cool-down of 15 minutes outlasts every row.
        ASSERT_EQ(rig.host.requestSeconds(), std::vector<std::int64_t>{row.commentAt});
        const CommentRequest& request = rig.host.requests[0].request;
        EXPECT_EQ(categoryName(request.category), row.category);
        EXPECT_EQ(request.appName, row.app);
    }
}

TEST(WatcherStreak, AGapOfAnHourCountsFifteenSeconds) {
    WatcherRig rig;
    rig.watcher.start();
    rig.run(editor(), 280);
    // However long the gap, the poll on waking credits no more than 15 s: the streak stands at 295
    // s, and the next poll completes it.
    rig.sleep(60 * kMin);
    EXPECT_TRUE(rig.host.requests.empty()); // 280 + 15 s
    rig.run(5);
    EXPECT_EQ(rig.host.requests.size(), 1u);
}

TEST(WatcherStreak, TimeWithoutAPollIsNotCounted) {
    // Both rows have 280 s when the hold begins and are released at 340 s. The slow host's late
    // answer makes 285 s, and three polls more reach 300 s at 355 s. Without any poll in between,
    // four are needed, up to 360 s.
    const struct {
        const char* name;
        std::function<void(WatcherRig&)> hold;
        std::function<void(WatcherRig&)> release;
        int windowCallsWhileHeld;
        std::int64_t commentAt;
    } rows[] = {
        // The poll at 285 s waits for the host until 340 s; its 5 s count, the wait does not.
        {"the host is slow", [](WatcherRig& rig) { rig.host.holdWindows = true; },
         [](WatcherRig& rig) { rig.host.releaseWindows(); }, 1, 355},
        {"the companion cannot poll", [](WatcherRig& rig) { rig.ports.pollable = false; },
         [](WatcherRig& rig) { rig.ports.pollable = true; }, 0, 360},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        WatcherRig rig;
        rig.watcher.start();
        rig.run(editor(), 280);
        const int calls = rig.host.windowCalls;
        row.hold(rig);
        rig.run(60);
        // A slow host is asked once: no new poll starts while an answer is outstanding.
        EXPECT_EQ(rig.host.windowCalls - calls, row.windowCallsWhileHeld);
        row.release(rig);
        rig.run(60);
        EXPECT_EQ(rig.host.requestSeconds(), std::vector<std::int64_t>{row.commentAt});
    }
}

TEST(WatcherStreak, ABlockedWindowStartsOverAnUnavailableOneDoesNot) {
    // After a blocked window the editor starts anew at 270 s, giving 270 + 300 = 570 s, and counts
    // as opened again. Unavailable only interrupts: 240 s are kept and 60 s are missing at 270 s,
    // giving 330 s, within the same visit.
    const struct {
        WindowStatus status;
        std::int64_t commentAt;
        std::size_t openings; // "opened-now" of the editor
    } rows[] = {
        {WindowStatus::Blocked, 570, 2},
        {WindowStatus::Unavailable, 330, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.status));
        WatcherRig rig;
        rig.ports.activity.ai.poseRules = {rule("open", "opened-now", "wave", "code")};
        rig.watcher.start();
        runStints(rig, {{editor(), 240}, {withStatus(row.status), 30}, {editor(), 360}});
        EXPECT_EQ(rig.host.requestSeconds(), std::vector<std::int64_t>{row.commentAt});
        EXPECT_EQ(rig.ports.poses.size(), row.openings);
    }
}

TEST(WatcherStreak, PausingStartsTheStreakOverAndKeepsTheRules) {
    WatcherRig rig;
    rig.ports.activity.ai.poseRules = {rule("chat", "opened-now", "wave", "slack")};
    rig.watcher.start();
    rig.run(editor(), 240);
    rig.watcher.setPaused(true);
    // Pausing twice has no further effect and must not be logged again, which the counts at the
    // end check.
    rig.watcher.setPaused(true);
    EXPECT_TRUE(rig.watcher.isPaused());
    // The rule keeps the polls going during the pause: chat comes to the front at 360 s and the
    // poll at 365 s sees it.
    runStints(rig, {{editor(), 120}, {chat(), 10}, {editor(), 10}});
    EXPECT_TRUE(rig.host.requests.empty());
    EXPECT_EQ(rig.ports.poses,
              (std::vector<FakeActivityPorts::Pose>{{"wave", RuleTrigger::OpenedNow, 365}}));

    rig.watcher.setPaused(false);
    rig.run(editor(), 400);
    // The 240 s before the pause are gone: five full minutes from the resume at 380 s.
    EXPECT_EQ(rig.host.requestSeconds(), std::vector<std::int64_t>{680});
    const auto count = [&](const std::string& text) {
        return std::count_if(rig.log.lines.begin(), rig.log.lines.end(),
                             [&](const std::string& l) { return l == "[AI] " + text; });
    };
    EXPECT_EQ(count("AI commentary paused"), 1);
    EXPECT_EQ(count("AI commentary resumed"), 1);
}

TEST(WatcherStreak, OnlyPollsWhenCommentsOrARuleNeedIt) {
    const struct {
        const char* name;
        bool aiEnabled;
        bool idle;
        bool paused;
        std::optional<bool> ruleEnabled; // no rule at all when empty
        bool asks;
        bool comments;
    } rows[] = {
        {"comments on", true, false, false, std::nullopt, true, true},
        {"comments off", false, false, false, std::nullopt, false, false},
        {"user idle", true, true, false, std::nullopt, false, false},
        {"paused", true, false, true, std::nullopt, false, false},
        {"only a disabled rule", false, false, false, false, false, false},
        {"an enabled rule", false, false, false, true, true, false},
        {"idle with a rule", true, true, false, true, true, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        WatcherRig rig;
        rig.ai().enabled = row.aiEnabled;
        rig.ports.idle = row.idle;
        // Asks whether there is a rule at all, not whether it is enabled; that value is read
        // below.
        if (row.ruleEnabled) {
            // Matches none of the windows shown, so whether the host is asked depends only on the
            // rule being there and enabled.
            rig.ai().poseRules = {rule("r", "any", "wave", "nothing")};
            rig.ai().poseRules[0].enabled = *row.ruleEnabled;
        }
        rig.watcher.setPaused(row.paused);
        rig.watcher.start();
        // Longer than the five minutes a comment needs, so a missing request is not a matter of
        // time.
        rig.run(editor(), 400);
        EXPECT_EQ(rig.host.windowCalls > 0, row.asks);
        EXPECT_EQ(!rig.host.requests.empty(), row.comments);
    }
}

TEST(WatcherStreak, AnswersAfterStopAreDropped) {
    WatcherRig rig;
    rig.ai().poseRules = {rule("open", "opened-now", "wave", "code")};
    rig.watcher.start();
    rig.host.holdWindows = true;
    // Leaves the poll at 5 s waiting for its answer.
    rig.run(editor(), 5);
    rig.watcher.stop();
    // Delivers the editor to a stopped watcher; taken as usual, it would fire the wave. It also
    // ends the holding, and any later poll would show in windowCalls.
    rig.host.releaseWindows();
    rig.run(60);
    EXPECT_EQ(rig.host.windowCalls, 1);
    EXPECT_TRUE(rig.ports.poses.empty());
    // stop() has to cancel the poll timer as well, not merely ignore it.
    EXPECT_EQ(rig.timers.pending(), 0u);
}

} // namespace
} // namespace tiko::ui
