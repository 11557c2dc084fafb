/*
 * Runs the whole companion in a simulation whose host commands are answered with canned JSON, and
 * checks which commands go out and how the character reacts. The fixture sets the answers first;
 * start then lays a test's settings over shared defaults and puts the character in place. From
 * there a test moves simulated time, swaps an answer, or sends a tray action or bus event, and
 * looks at the command counts, the scene or the away state.
 */
#include "host/events/event_names.h"
#include "runtime_sim.h"

namespace tiko::test {
namespace {

using Json = HostCommands::Json;

const Json kXterm = {{"status", "ok"},
                     {"appId", "/usr/bin/xterm"},
                     {"appName", "XTerm"},
                     {"processName", "xterm"},
                     {"title", "vim notes.txt"}};

// tobble standing still at x = 900 with AI comments on (2 min streak) and an xterm in front; the
// host answers every activity call at once.
class RuntimeActivity : public ::testing::Test {
protected:
    void SetUp() override {
        sim.commands.answers["get_active_window"] = kXterm;
        sim.commands.answers["generate_activity_comment"] = {{"mood", "funny"},
                                                             {"message", "Typing away!"}};
        sim.commands.answers["get_ai_daily_usage"] = {{"date", "2023-11-14"}, {"count", 0}};
        sim.commands.answers["get_fullscreen_display"] = {{"fullscreen", false}};
    }
    void start(const settings::Json& extra = settings::Json::object()) {
        settings::Json s = {{"ai", {{"enabled", true}, {"streakMinutes", 2}}},
                            {"character", {{"autonomousBehavior", true}}},
                            {"behavior", {{"sleepWhenIdle", false}, {"roamMode", "never"}}}};
        // A merge patch works key by key inside nested objects, so an extra of {"ai": {"enabled":
        // false}} keeps streakMinutes at 2. Arrays are replaced as a whole, and a null would
        // remove its key.
        s.merge_patch(extra);
        sim.startStandingAt(900, s);
        // A failed ASSERT leaves only this helper; the calling test carries on after it.
        ASSERT_TRUE(sim.rt().settingsReady());
    }
    // Keeps the user busy (the pointer moves now and then) so that comments are allowed.
    void runBusy(double seconds) {
        const double end = static_cast<double>(sim.nowMs()) + seconds * 1000;
        for (int i = 0; static_cast<double>(sim.nowMs()) < end; ++i) {
            sim.cursor.at = {100.0 + (i % 2) * 50, 200};
            sim.runFor(std::min(10.0, (end - static_cast<double>(sim.nowMs())) / 1000));
        }
    }

    // Declared before the simulation, which is built on its path and so has to be destroyed first.
    ScratchDir dir;
    RuntimeSim sim{dir.path()};
};

TEST_F(RuntimeActivity, AfterTheStreakTheCharacterSpeaksTheCommentOnce) {
    start();
    // Stops 5 s short of the two-minute streak; the next 10 s carry the total to 125 s, just past
    // it.
    runBusy(115);
    EXPECT_EQ(sim.commands.count("generate_activity_comment"), 0);
    runBusy(10);
    ASSERT_EQ(sim.commands.count("generate_activity_comment"), 1);
    const Json request = sim.commands.argsOf("generate_activity_comment")["request"];
    EXPECT_EQ(request["appName"], "XTerm");
    EXPECT_EQ(request["category"], "other");
    EXPECT_EQ(request["avatarName"], sim.rt().manifest().name);
    ASSERT_TRUE(sim.runUntil([&] { return sim.rt().scene().bubble.has_value(); }, 3));
    EXPECT_EQ(sim.rt().scene().bubble->text, "Typing away!");
    // The cool-down (15 min) holds the next one back.
    runBusy(300);
    // Five busy minutes would complete the two-minute streak again, yet they are only a third of
    // the cool-down.
    EXPECT_EQ(sim.commands.count("generate_activity_comment"), 1);
}

TEST_F(RuntimeActivity, NothingIsAskedWhilePausedHiddenOffOrInRemindersOnly) {
    // A null trayAction means the tray is left alone. The polls flag says whether the window in
    // front is still asked for, which separates paused comments from activity watching that has
    // stopped altogether.
    struct Case {
        const char* name;
        settings::Json settings;
        const char* trayAction;
        bool polls;
    };
    const Case cases[] = {
        // The rules go on while comments are paused.
        {"paused from the tray",
         {{"ai", {{"poseRules", {{{"id", "r1"}, {"match", "xterm"}, {"pose", "wave"}}}}}}},
         "toggle-ai",
         true},
        {"hidden from the tray", settings::Json::object(), "hidden", false},
        {"comments off", {{"ai", {{"enabled", false}}}}, nullptr, false},
        {"autonomy off", {{"character", {{"autonomousBehavior", false}}}}, nullptr, false},
        {"reminders only", {{"behavior", {{"roamMode", "reminders-only"}}}}, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own directory and simulation, so a pause or a hidden state cannot
        // carry over into the next. The fixture's simulation is never started here and only lends
        // its answers.
        ScratchDir scratch;
        RuntimeSim local{scratch.path()};
        local.commands.answers = sim.commands.answers;
        // The same defaults as in start(), repeated because that helper works on the fixture's
        // simulation only. A change to one belongs in the other as well.
        settings::Json s = {{"ai", {{"enabled", true}, {"streakMinutes", 2}}},
                            {"character", {{"autonomousBehavior", true}}},
                            {"behavior", {{"sleepWhenIdle", false}, {"roamMode", "never"}}}};
        s.merge_patch(c.settings);
        local.startStandingAt(900, s);
        if (c.trayAction) {
            local.emitTray(c.trayAction);
        }
        local.runFor(150);
        EXPECT_EQ(local.commands.count("generate_activity_comment"), 0);
        EXPECT_EQ(local.commands.count("get_active_window") > 0, c.polls);
    }
}

TEST_F(RuntimeActivity, AHideRuleForTheApplicationInFrontWalksTheCharacterOff) {
    // Comments are switched off, so it is the rule alone that keeps the window in front being
    // watched.
    start({{"ai",
            {{"enabled", false},
             {"poseRules",
              {{{"id", "r1"},
                {"match", "xterm"},
                {"appId", "/usr/bin/xterm"},
                {"action", "hide"},
                {"pose", "wave"}}}}}}});
    ASSERT_TRUE(sim.runUntil([&] { return sim.rt().stepOut().isAway(); }, 25));
    // The hold carries the rule's id after the "activity:" prefix, so renaming the rule changes
    // the name to look for.
    EXPECT_TRUE(sim.rt().awayHolds().holding("activity:r1"));
    // Another application comes to the front: the character comes back.
    sim.commands.answers["get_active_window"] = {{"status", "ok"},
                                                 {"appId", "/usr/bin/vim"},
                                                 {"appName", "Vim"},
                                                 {"processName", "vim"},
                                                 {"title", nullptr}};
    ASSERT_TRUE(
        sim.runUntil([&] { return sim.rt().stepOut().cycle().stage() == AwayStage::Visible; }, 10));
}

TEST_F(RuntimeActivity, TheAiTestAnswersTheSettingsWindow) {
    std::vector<Json> results;
    // The payload goes through its text form to become the Json type that the comparisons below
    // use, and the copy outlives the callback.
    sim.bus.subscribe(events::kAiTestResult, [&](const host::EventBus::Payload& p) {
        results.push_back(Json::parse(p.dump()));
    });
    start({{"ai", {{"enabled", false}}}});
    // settle lets the request run through, so the result is already in the list when ask returns.
    auto ask = [&] {
        ASSERT_TRUE(sim.bus.emit(events::kAiTest, settings::Json(nullptr)).ok());
        sim.settle();
    };

    // The test request is answered although comments are disabled in the settings. The canned
    // answer names no model, so the result carries null for it.
    ask();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(
        results[0],
        (Json{{"ok", true}, {"mood", "funny"}, {"message", "Typing away!"}, {"model", nullptr}}));
    ASSERT_TRUE(sim.runUntil([&] { return sim.rt().scene().bubble.has_value(); }, 3));
    EXPECT_EQ(sim.rt().scene().bubble->text, "Typing away!");

    sim.emitTray("hidden");
    ask();
    // A refusal is sent as a result too, so the settings window gets an answer and is not left
    // waiting.
    EXPECT_EQ(results.back(), (Json{{"ok", false}, {"error", kAiTestCompanionHidden}}));
    // Shown again first, so that the next refusal can only come from the reminders-only mode. That
    // mode is set while the runtime is already running, which shows that the setting is followed
    // live.
    sim.emitTray("shown");
    sim.rt().settingsStore()->update({{"behavior", {{"roamMode", "reminders-only"}}}});
    sim.settle();
    ask();
    EXPECT_EQ(results.back(), (Json{{"ok", false}, {"error", kAiTestRemindersOnly}}));
}

} // namespace
} // namespace tiko::test
