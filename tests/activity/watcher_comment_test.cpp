/*
 * Runs the activity watcher against a fake host on a hand-driven clock and checks its AI comments:
 * what a request carries, how the answer is spoken, and how the cool-down and the daily cap hold
 * requests back. A test fills in settings and host answers, calls start(), which reads the day's
 * usage, and then lets seconds pass with a window in front. The fakes answer within the call, so
 * the results can be checked as soon as run() returns. Settings and answers changed between two
 * runs take effect from then on.
 */
#include "watcher_rig.h"

#include <gtest/gtest.h>

namespace tiko::ui {
namespace {

using namespace watcher_rig;

// The rig's zone is UTC and its clock starts at 06:13:20, so this date holds for the first 17
// hours of a test.
constexpr const char* kToday = "2024-06-10";

CommentResult saying(const std::string& message) {
    return CommentResult{CommentMood::Funny, message, std::nullopt, std::nullopt};
}

TEST(WatcherComment, TheStreaksCommentIsSpokenInPlace) {
    WatcherRig rig;
    rig.ai().provider = "groq";
    rig.ai().persona = "caring";
    rig.ai().excludedApps = {"bank"};
    rig.ai().shareWindowTitles = false;
    rig.watcher.start();
    // Polls come every 5 s, so the sixtieth, at 300 s, brings the streak to five minutes and asks
    // for the comment.
    rig.run(editor(), 300);

    EXPECT_FALSE(rig.host.lastShareTitles);
    EXPECT_EQ(rig.host.lastBlocklist, std::vector<std::string>{"bank"});
    ASSERT_EQ(rig.host.requestSeconds(), std::vector<std::int64_t>{300});
    const CommentRequest& r = rig.host.requests[0].request;
    EXPECT_EQ(r.provider, "groq");
    EXPECT_EQ(r.persona, "caring");
    // The token limit and the cap of 25 calls are defaults that this test leaves alone.
    EXPECT_EQ(r.maxTokens, 1500u);
    EXPECT_EQ(r.maxCallsPerDay, 25u);
    EXPECT_EQ(r.streakMinutes, 5u);
    EXPECT_EQ(r.localDate, kToday);
    EXPECT_TRUE(r.enforceDailyLimit);
    EXPECT_EQ(r.avatarName, "Tobble");
    EXPECT_EQ(r.category, ActivityCategory::Coding);
    EXPECT_EQ(r.appName, "VS Code");
    // The fake host answers with the title whatever flag it was passed, and the watcher hands it
    // on unchanged.
    EXPECT_EQ(r.sanitizedTitle, "main.cpp - tiko");
    EXPECT_EQ(r.timeOfDay, DayPart::Morning);
    EXPECT_TRUE(r.recentMessages.empty());
    EXPECT_EQ(r.availablePoses, rig.ports.activity.poses);
    EXPECT_EQ(r.lifecycleEvent, RuleTrigger::LongFocus);

    schedules::Announcement spoken;
    spoken.key = "ai:comment";
    spoken.title = "AI commentary";
    spoken.message = "Still at it?";
    spoken.animation = "happy";
    spoken.bubbleSeconds = 6;
    spoken.entrance = schedules::EntranceKind::InPlace;
    // The 90 s of validity run from the comment at 300 s.
    spoken.expiresAt = kStart + 300 * kSec + 90 * kSec;
    spoken.priority = schedules::priority::kAiComment;
    EXPECT_EQ(rig.ports.announcements, std::vector<schedules::Announcement>{spoken});
}

TEST(WatcherComment, TheLastFourMessagesGoWithTheNextRequest) {
    WatcherRig rig;
    rig.ai().cooldownMinutes = 5;
    rig.watcher.start();
    for (int i = 1; i <= 6; ++i) {
        // The padding must be gone both from the bubble and from the messages sent along later.
        rig.host.comment = saying("  line " + std::to_string(i) + "\n");
        rig.run(editor(), 300);
    }
    rig.host.comment = saying("   ");
    rig.run(editor(), 600);

    ASSERT_EQ(rig.host.requests.size(), 8u);
    EXPECT_EQ(rig.host.requests[1].request.recentMessages, std::vector<std::string>{"line 1"});
    const std::vector<std::string> lastFour = {"line 3", "line 4", "line 5", "line 6"};
    EXPECT_EQ(rig.host.requests[7].request.recentMessages, lastFour);
    ASSERT_EQ(rig.ports.announcements.size(), 6u); // an empty message shows nothing
    EXPECT_EQ(rig.ports.announcements[0].message, "line 1");
}

TEST(WatcherComment, AReachedDailyCapSkipsTheRequestButStartsTheCooldown) {
    WatcherRig rig;
    // The default cap is 25 as well, so the day begins with no calls left.
    rig.host.usage = DailyUsage{kToday, 25};
    rig.watcher.start();
    EXPECT_EQ(rig.host.usageAsked, std::vector<std::string>{kToday});
    rig.run(editor(), 360);
    EXPECT_TRUE(rig.host.requests.empty());

    // With room again, the next comment still waits for the cool-down begun at 300 s.
    rig.ai().maxCallsPerDay = 30;
    // This run covers 360 s to 1260 s. The default cool-down of 15 minutes, counted from 300 s,
    // ends at 1200 s; had the skipped comment not begun it, the request would come right after the
    // cap was raised.
    rig.run(editor(), 900);
    EXPECT_EQ(rig.host.requestSeconds(), std::vector<std::int64_t>{1200});
}

TEST(WatcherComment, CommentsCountTowardTheCapUntilTheDayChanges) {
    WatcherRig rig;
    // The usage stays unreadable here, as the rig has it by default. That does not stop the first
    // request, and the watcher's own count then reaches the cap of 1.
    rig.ai().maxCallsPerDay = 1;
    rig.ai().cooldownMinutes = 5;
    rig.watcher.start();
    rig.run(editor(), 900);
    EXPECT_EQ(rig.host.requestSeconds(), std::vector<std::int64_t>{300});

    // 06:28:20 plus 18 hours is 00:28:20 on the 11th.
    rig.sleep(18 * 60 * kMin); // into the next local day
    rig.run(editor(), 300);
    ASSERT_EQ(rig.host.requests.size(), 2u);
    EXPECT_EQ(rig.host.requests[1].request.localDate, "2024-06-11");
}

TEST(WatcherComment, AFailedCommentIsLoggedAndTheDaysCountReadAgain) {
    WatcherRig rig;
    rig.ai().cooldownMinutes = 5;
    rig.host.comment = Result<CommentResult>::failure("rate_limited: Too many requests");
    rig.watcher.start();
    // Set after start(), so only the second reading, prompted by the failure, sees the 25.
    rig.host.usage = DailyUsage{kToday, 25};
    rig.run(editor(), 300);
    EXPECT_TRUE(rig.log.contains(
        "[AI] Could not generate AI activity comment Error: rate_limited: Too many requests"));
    EXPECT_EQ(rig.host.usageAsked, (std::vector<std::string>{kToday, kToday}));
    EXPECT_TRUE(rig.ports.announcements.empty());

    // The host's count of 25 reached the cap: no retry, and no further request today.
    rig.host.comment = saying("Hello");
    rig.run(editor(), 900);
    EXPECT_EQ(rig.host.requests.size(), 1u);
}

TEST(WatcherComment, AFailedPollIsLoggedAndTheNextRunsAsUsual) {
    WatcherRig rig;
    rig.ai().poseRules = {rule("open", "opened-now", "wave", "code")};
    rig.watcher.start();
    rig.run(Result<ActiveWindow>::failure(
                "Malformed answer to get_active_window: unknown status \"x\""),
            5);
    EXPECT_TRUE(rig.log.contains("[AI] Activity poll failed Error: Malformed answer to "
                                 "get_active_window: unknown status \"x\""));
    rig.run(editor(), 300);
    EXPECT_EQ(rig.ports.poses.size(), 1u);
    // The failed poll at 5 s adds nothing to the streak, which runs from 5 s to 305 s.
    EXPECT_EQ(rig.host.requestSeconds(), std::vector<std::int64_t>{305});
}

TEST(WatcherComment, TheAiTestAsksWhateverTheSettingsPauseAndCapSay) {
    const CommentResult wow{CommentMood::Extraordinary, "Wow!", std::nullopt, "llama-3"};
    const struct {
        const char* name;
        Result<ActiveWindow> front;
        Result<CommentResult> comment;
        ActivityCategory category;
        std::string app;
        std::optional<std::string> title;
        const char* error; // none: the comment is spoken
    } rows[] = {
        {"the window in front", window("Firefox", "firefox.exe", "tiko/pulls - GitHub"), wow,
         ActivityCategory::Coding, "Firefox", "tiko/pulls - GitHub", nullptr},
        {"a blocked window", withStatus(WindowStatus::Blocked), wow, ActivityCategory::Coding,
         "Tiko Mer", "Testing companion commentary", nullptr},
        {"no answer about the window", Result<ActiveWindow>::failure("no display"), wow,
         ActivityCategory::Coding, "Tiko Mer", "Testing companion commentary", nullptr},
        {"the comment fails", editor(), Result<CommentResult>::failure("offline: No connection"),
         ActivityCategory::Coding, "VS Code", "main.cpp - tiko", "offline: No connection"},
        {"an empty message", editor(),
         CommentResult{CommentMood::Funny, "  ", std::nullopt, "llama-3"}, ActivityCategory::Coding,
         "VS Code", "main.cpp - tiko", "The model answered with an empty message"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        WatcherRig rig;
        // Disabled, capped and paused at once: each of these alone holds back an ordinary comment.
        rig.ai().enabled = false;
        rig.host.usage = DailyUsage{kToday, 25};
        rig.watcher.start();
        rig.watcher.setPaused(true);
        rig.host.window = row.front;
        rig.host.comment = row.comment;
        std::vector<AiTestOutcome> outcomes;
        rig.watcher.triggerManualTest([&](const AiTestOutcome& o) { outcomes.push_back(o); });

        ASSERT_EQ(rig.host.requests.size(), 1u);
        const CommentRequest& r = rig.host.requests[0].request;
        EXPECT_FALSE(r.enforceDailyLimit);
        EXPECT_EQ(r.lifecycleEvent, std::nullopt);
        EXPECT_EQ(r.category, row.category);
        EXPECT_EQ(r.appName, row.app);
        EXPECT_EQ(r.sanitizedTitle, row.title);
        ASSERT_EQ(outcomes.size(), 1u);
        const AiTestOutcome& outcome = outcomes[0];
        if (!row.error) {
            EXPECT_TRUE(outcome.ok);
            EXPECT_EQ(outcome.mood, CommentMood::Extraordinary);
            EXPECT_EQ(outcome.message, "Wow!");
            EXPECT_EQ(outcome.model, "llama-3");
            ASSERT_EQ(rig.ports.announcements.size(), 1u);
            // The Extraordinary mood adds a jump after the first animation.
            EXPECT_EQ(rig.ports.announcements[0].followUpAnimation, "jump");
        } else {
            EXPECT_FALSE(outcome.ok);
            EXPECT_EQ(outcome.error, row.error);
            EXPECT_TRUE(rig.ports.announcements.empty());
        }
        // The test is not counted, so a failure has nothing to catch up on.
        EXPECT_EQ(rig.host.usageAsked.size(), 1u);
    }
}

} // namespace
} // namespace tiko::ui
