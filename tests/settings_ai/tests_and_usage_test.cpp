/*
 * Checks the two AI tests, the daily usage display and the slider texts. The connection test goes
 * through a host command and the companion test through an event and its answer on the bus, but
 * both write to one status line and lock the same buttons. The usage display is driven by polling:
 * opening the section, the timer, window focus and certain setting changes each ask the host, and
 * closing it ends that. The tests move the timers by hand and stop just before and exactly on each
 * limit.
 */
#include "panel_rig.h"
#include "ui/settings/ai/panel_texts.h"
#include "ui/settings/ai/status_line.h"
#include "ui/settings/ai/usage_poller.h"

#include <gtest/gtest.h>

using namespace tiko;
using namespace tiko::test;

namespace {

// A success line is built from optional parts: a missing or null model drops the dot and the name,
// and a missing or null mood drops the brackets, while the detail is quoted even when empty. A
// refusal puts its code in brackets if there is one, and a failed command shows its text as it
// came.
TEST(ConnectionTest, AnswersBecomeStatusLines) {
    struct Row {
        const char* name;
        Result<Json> answer;
        StatusLine expected;
    };
    const Row rows[] = {
        {"everything", Json::parse(R"({"ok":true,"latencyMs":412,"code":null,
            "model":"gemini-2.5-flash-001","mood":"funny","detail":"Hello from Tiko Mer!"})"),
         StatusLine::ok(
             "Connected in 412ms · gemini-2.5-flash-001 [funny] — \"Hello from Tiko Mer!\"")},
        {"no model", Json::parse(R"({"ok":true,"latencyMs":90,"code":null,"model":null,
            "mood":"sad","detail":"hi"})"),
         StatusLine::ok("Connected in 90ms [sad] — \"hi\"")},
        {"no model, no mood", Json::parse(R"({"ok":true,"latencyMs":7,"detail":""})"),
         StatusLine::ok("Connected in 7ms — \"\"")},
        {"provider refused", Json::parse(R"({"ok":false,"latencyMs":120,"code":"unauthorized",
            "model":null,"mood":null,"detail":"Invalid API key"})"),
         StatusLine::error("[unauthorized] Invalid API key")},
        {"refused without code", Json::parse(R"({"ok":false,"latencyMs":1,"code":null,
            "detail":"Something broke"})"),
         StatusLine::error("Something broke")},
        {"command failed", failure("Could not parse secrets file: expected value"),
         StatusLine::error("Could not parse secrets file: expected value")},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(connectionTestStatus(row.answer), row.expected) << row.name;
    }
}

// While one test is pending, neither may start. The command count stays at one, and the zero
// listeners show that the companion test stopped before it subscribed to the result.
TEST(ConnectionTest, SendsTheCurrentSettingsAndBlocksBothTestsWhilePending) {
    PanelRig rig(Json::parse(
        R"({"ai":{"provider":"custom","model":"qwen","baseUrl":"http://x/v1","maxTokens":2048}})"));
    rig.model->testConnection();
    EXPECT_EQ(
        rig.host.lastArgs("test_ai_connection"),
        Json::parse(
            R"({"provider":"custom","model":"qwen","baseUrl":"http://x/v1","maxTokens":2048})"));
    PanelView view = rig.view();
    EXPECT_EQ(view.test.status, StatusLine::pending("Checking provider…"));
    EXPECT_FALSE(view.test.buttonsEnabled);

    rig.model->testConnection();
    rig.model->testOnCompanion();
    EXPECT_EQ(rig.host.count("test_ai_connection"), 1);
    EXPECT_EQ(rig.bus.listenerCount(events::kAiTestResult), 0u);

    rig.host.answer("test_ai_connection",
                    Json::parse(R"({"ok":true,"latencyMs":33,"model":"qwen","mood":"funny",
                                    "detail":"hey"})"));
    view = rig.view();
    EXPECT_EQ(view.test.status, StatusLine::ok("Connected in 33ms · qwen [funny] — \"hey\""));
    EXPECT_TRUE(view.test.buttonsEnabled);
}

// The companion page's side of the test: answers "companion://ai-test" with `reply`.
struct FakeCompanion {
    // The handler keeps a pointer to this object, so the object must stay where it was built and
    // must go before the bus does; tests declare it after the rig for that reason. Its answers are
    // emitted from inside the handler, one after the other, and an empty list makes a companion
    // that hears the question but stays silent.
    FakeCompanion(host::EventBus& companionBus, std::vector<Json> replies)
        : bus(companionBus) {
        id = bus.subscribe(events::kAiTest, [this, replies](const Json&) {
            ++asked;
            for (const auto& reply : replies) {
                (void)bus.emit(events::kAiTestResult, reply);
            }
        });
    }
    ~FakeCompanion() { bus.unsubscribe(id); }
    host::EventBus& bus;
    host::EventBus::SubscriptionId id;
    int asked = 0;
};

// The question waits in the event queue, so the pending state can be checked before
// deliverEvents() carries both the question and the replies. The first reply removes the listener
// and cancels the timeout. In the "first wins" row the second reply therefore finds nobody and
// cannot replace the error.
TEST(CompanionTest, TheFirstAnswerEndsTheWaitAndNoListenerIsLeft) {
    struct Row {
        const char* name;
        std::vector<Json> replies;
        StatusLine expected;
    };
    const Row rows[] = {
        {"shown",
         {Json::parse(R"({"ok":true,"mood":"extraordinary","message":"Stars align.",
                          "model":"llama3.2"})")},
         StatusLine::ok("Shown on companion [extraordinary] (llama3.2): \"Stars align.\"")},
        {"no model",
         {Json::parse(R"({"ok":true,"mood":"funny","message":"Ha!","model":null})")},
         StatusLine::ok("Shown on companion [funny]: \"Ha!\"")},
        {"companion hidden",
         {Json::parse(R"({"ok":false,"error":"Companion is hidden. Enable \"Show companion\" )"
                      R"(first to see the speech bubble."})")},
         StatusLine::error(
             "Companion is hidden. Enable \"Show companion\" first to see the speech bubble.")},
        {"first wins",
         {Json::parse(R"({"ok":false,"error":"daily_limit: reached"})"),
          Json::parse(R"({"ok":true,"mood":"sad","message":"late"})")},
         StatusLine::error("daily_limit: reached")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PanelRig rig;
        FakeCompanion companion(rig.bus, row.replies);
        rig.model->testOnCompanion();
        EXPECT_EQ(rig.view().test.status,
                  StatusLine::pending("Asking your companion for a live reaction…"));
        EXPECT_FALSE(rig.view().test.buttonsEnabled);
        EXPECT_EQ(rig.bus.listenerCount(events::kAiTestResult), 1u);

        rig.deliverEvents();
        EXPECT_EQ(companion.asked, 1);
        EXPECT_EQ(rig.view().test.status, row.expected);
        EXPECT_TRUE(rig.view().test.buttonsEnabled);
        EXPECT_EQ(rig.bus.listenerCount(events::kAiTestResult), 0u);
        // The section was not opened, so no usage poll is running and a timer left here could only
        // be the timeout of this test.
        EXPECT_EQ(rig.timers.pending(), 0u);
    }
}

// One millisecond before the limit the panel still waits; exactly at 30,000 it gives up and
// unsubscribes. The late answer says ok, so if it were still heard the line would turn from an
// error into a success.
TEST(CompanionTest, ASilentCompanionTimesOutAfterThirtySeconds) {
    PanelRig rig;
    rig.model->testOnCompanion();
    rig.deliverEvents(); // nobody answers
    rig.timers.advanceTo(29'999);
    EXPECT_EQ(rig.view().test.status.tone, StatusTone::Pending);
    rig.timers.advanceTo(30'000);
    EXPECT_EQ(rig.view().test.status,
              StatusLine::error("Companion overlay did not respond within 30s."));
    EXPECT_EQ(rig.bus.listenerCount(events::kAiTestResult), 0u);

    // An answer after the timeout is not heard.
    (void)rig.bus.emit(events::kAiTestResult, Json::parse(R"({"ok":true,"mood":"sad"})"));
    rig.deliverEvents();
    EXPECT_EQ(rig.view().test.status.tone, StatusTone::Error);
}

// The setting is checked before anything is sent: the companion is not asked, no listener is
// added, and the line names the setting to change and does not wait thirty seconds for a timeout.
TEST(CompanionTest, RefusedAtOnceWhileTheCompanionOnlyMovesForReminders) {
    PanelRig rig(Json::parse(R"({"behavior":{"roamMode":"reminders-only"}})"));
    FakeCompanion companion(rig.bus, {});
    rig.model->testOnCompanion();
    rig.deliverEvents();
    EXPECT_EQ(companion.asked, 0);
    EXPECT_EQ(rig.view().test.status,
              StatusLine::error("Switch \"Moving about\" away from \"Only when reminding me\" to "
                                "preview AI comments."));
    EXPECT_EQ(rig.bus.listenerCount(events::kAiTestResult), 0u);
}

TEST(CompanionTest, ClosingThePanelWhileWaitingLeavesNoListener) {
    PanelRig rig;
    rig.model->testOnCompanion();
    // Destroying the model has to remove the listener and cancel the timeout, since either could
    // otherwise call into an object that no longer exists.
    rig.model.reset();
    EXPECT_EQ(rig.bus.listenerCount(events::kAiTestResult), 0u);
    EXPECT_EQ(rig.timers.pending(), 0u);
}

// The slider ends at 100 while a cap can reach 500, so a cap of 500 leaves the slider at 100
// although the hint still names the real 500. Zero stands for unlimited, and without a count the
// hint explains the setting instead.
TEST(AiUsage, HintAndCapTexts) {
    struct Row {
        std::optional<std::int64_t> count;
        int cap;
        const char* hint;
        int slider;
        const char* sliderText;
    };
    const Row rows[] = {
        {3, 0, "Used today: 3 (unlimited)", 0, "Unlimited"},
        {3, 25, "Used today: 3 / 25", 25, "25 / day"},
        {0, 100, "Used today: 0 / 100", 100, "100 / day"},
        {41, 500, "Used today: 41 / 500", 100, "100 / day"},
        {std::nullopt, 25, "Cap automatic AI calls per day (0 = unlimited)", 25, "25 / day"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(usageHint(row.count, row.cap), row.hint);
        EXPECT_EQ(capSliderValue(row.cap), row.slider);
        // Takes the slider's value and not the cap, which is why a cap of 500 reads "100 / day"
        // here.
        EXPECT_EQ(capText(row.slider), row.sliderText);
    }
}

// Surrounding blanks are ignored, halves round up (12.5 gives 13) and the result is held between 0
// and 500, so -3 becomes 0, which means unlimited. Text after the number refuses the whole entry,
// and so does 1e999, which is too large to be a finite number.
TEST(AiUsage, TheExactFieldTakesFiniteNumbersRoundedIntoRange) {
    struct Row {
        const char* text;
        std::optional<int> cap;
    };
    const Row rows[] = {{"750", 500},
                        {"40", 40},
                        {" 12.5 ", 13},
                        {"-3", 0},
                        {"0", 0},
                        {"abc", std::nullopt},
                        {"", std::nullopt},
                        {"1e999", std::nullopt},
                        {"7 per day", std::nullopt}};
    for (const Row& row : rows) {
        EXPECT_EQ(exactCapFromText(row.text), row.cap) << row.text;
    }

    PanelRig rig(Json::parse(R"({"ai":{"maxCallsPerDay":0}})"));
    rig.usageCount = 3;
    rig.model->sectionOpened();
    EXPECT_EQ(rig.view().cap.hint, "Used today: 3 (unlimited)");
    EXPECT_EQ(rig.view().cap.sliderText, "Unlimited");

    rig.model->setExactCap("750");
    EXPECT_EQ(rig.stored().ai.maxCallsPerDay, 500);
    const PanelView view = rig.view();
    EXPECT_EQ(view.cap.sliderValue, 100);
    EXPECT_EQ(view.cap.exactValue, 500);
    EXPECT_EQ(view.cap.hint, "Used today: 3 / 500");

    // Text that is no number leaves the saved cap alone; it does not fall back to 0, which would
    // lift the limit.
    rig.model->setExactCap("lots");
    EXPECT_EQ(rig.ai().maxCallsPerDay, 500);
}

// Counts the questions along one timeline: opening asks at 0, the timer at 10,000, then the window
// focus. The cap change at 15,000 asks again and moves the next tick from 20,000 to 25,000, which
// the checks at 24,999 and 25,000 show. Switching the AI on asks as well.
TEST(AiUsage, PolledEveryTenSecondsWhileOpenOnFocusAndWhenTheCapChanges) {
    PanelRig rig;
    rig.usageCount = 4;
    EXPECT_EQ(rig.host.count("get_ai_daily_usage"), 0);

    rig.model->sectionOpened();
    EXPECT_EQ(rig.host.count("get_ai_daily_usage"), 1);
    EXPECT_EQ(rig.host.lastArgs("get_ai_daily_usage"),
              Json::parse(R"({"localDate":"2024-06-10"})"));
    EXPECT_EQ(rig.view().cap.hint, "Used today: 4 / 25");

    rig.timers.advanceTo(9'999);
    EXPECT_EQ(rig.host.count("get_ai_daily_usage"), 1);
    rig.usageCount = 5;
    rig.timers.advanceTo(10'000);
    EXPECT_EQ(rig.host.count("get_ai_daily_usage"), 2);
    EXPECT_EQ(rig.view().cap.hint, "Used today: 5 / 25");

    rig.model->windowFocused();
    EXPECT_EQ(rig.host.count("get_ai_daily_usage"), 3);

    // A change of the cap asks at once and starts the ten seconds over.
    rig.timers.advanceTo(15'000);
    rig.model->setCapFromSlider(30);
    EXPECT_EQ(rig.host.count("get_ai_daily_usage"), 4);
    rig.timers.advanceTo(24'999);
    EXPECT_EQ(rig.host.count("get_ai_daily_usage"), 4);
    rig.timers.advanceTo(25'000);
    EXPECT_EQ(rig.host.count("get_ai_daily_usage"), 5);
    rig.model->setEnabled(true);
    EXPECT_EQ(rig.host.count("get_ai_daily_usage"), 6);
    // Saving something else does not ask.
    rig.model->setShareTitles(false);
    rig.deliverEvents();
    EXPECT_EQ(rig.host.count("get_ai_daily_usage"), 6);

    // Once the section is closed, neither the passing time nor focus nor a new cap may ask, and no
    // timer is left behind.
    rig.model->sectionClosed();
    rig.timers.advanceTo(120'000);
    rig.model->windowFocused();
    rig.model->setCapFromSlider(10);
    EXPECT_EQ(rig.host.count("get_ai_daily_usage"), 6);
    EXPECT_EQ(rig.timers.pending(), 0u);
}

// A failed read removes the old number, because keeping it would show a count that may no longer
// be true. When answers overlap, the question asked last decides, whatever order the replies come
// in.
TEST(AiUsage, AFailureClearsTheUsageAndOnlyTheLatestAnswerCounts) {
    PanelRig rig;
    rig.host.answers.erase("get_ai_daily_usage");
    rig.model->sectionOpened();
    rig.host.answer("get_ai_daily_usage", Json::parse(R"({"date":"2024-06-10","count":7})"));
    EXPECT_EQ(rig.view().cap.hint, "Used today: 7 / 25");

    rig.timers.advanceTo(10'000);
    rig.host.answer("get_ai_daily_usage", failure("Could not read AI usage file: denied"));
    EXPECT_EQ(rig.view().cap.hint, "Cap automatic AI calls per day (0 = unlimited)");

    // Two questions in flight; the older answer arrives last and is dropped.
    rig.timers.advanceTo(20'000);
    // The timer asked at 20,000 and the focus asks again before that is answered, so two calls now
    // wait.
    rig.model->windowFocused();
    ASSERT_EQ(rig.host.waiting.size(), 2u);
    // Taken out by hand because answer() serves the oldest call first, and here the newer one has
    // to be answered before it. The 8 that follows must not overwrite the 9.
    auto older = std::move(rig.host.waiting.front());
    rig.host.waiting.pop_front();
    rig.host.answer("get_ai_daily_usage", Json::parse(R"({"date":"2024-06-10","count":9})"));
    older.reply(Json::parse(R"({"date":"2024-06-10","count":8})"));
    EXPECT_EQ(rig.view().cap.hint, "Used today: 9 / 25");
}

// The offset is added before the day is cut off. At 23:30 UTC one hour more gives 00:30 on the
// 11th, and 09:00 UTC less ten hours is 23:00 on the 9th.
TEST(AiUsage, TheDateIsTheLocalCalendarDay) {
    struct Zone final : schedules::LocalTimeZone {
        std::int64_t offsetMs;
        explicit Zone(std::int64_t offset)
            : offsetMs(offset) {}
        // The same offset for any instant, so the expected dates depend on nothing but the row's
        // own numbers.
        std::int64_t offsetMsAt(std::int64_t) const override { return offsetMs; }
    };
    constexpr std::int64_t kHour = 3'600'000;
    const std::int64_t lateEvening = kNow + 14 * kHour + 30 * 60'000; // 23:30 UTC
    EXPECT_EQ(localDateText(lateEvening, Zone(0)), "2024-06-10");
    EXPECT_EQ(localDateText(lateEvening, Zone(kHour)), "2024-06-11");
    EXPECT_EQ(localDateText(kNow, Zone(-10 * kHour)), "2024-06-09");
    EXPECT_EQ(localDateText(0, Zone(0)), "1970-01-01");
}

TEST(AiSliders, ValuesAreShownInTheirFormats) {
    PanelRig rig(
        Json::parse(R"({"ai":{"maxTokens":1536,"streakMinutes":7,"cooldownMinutes":45}})"));
    PanelView view = rig.view();
    EXPECT_EQ(view.maxTokensText, "1536");
    EXPECT_EQ(view.streakText, "7 min");
    EXPECT_EQ(view.cooldownText, "45 min");
    rig.model->setMaxTokens(4096);
    rig.model->setStreakMinutes(2);
    rig.model->setCooldownMinutes(60);
    const auto disk = rig.stored().ai;
    EXPECT_EQ(disk.maxTokens, 4096);
    EXPECT_EQ(disk.streakMinutes, 2);
    EXPECT_EQ(disk.cooldownMinutes, 60);
    // Each setter saves its own field alone, so the last patch does not repeat the token limit or
    // the streak set just before it.
    EXPECT_EQ(rig.patches.back(), Json::parse(R"({"ai":{"cooldownMinutes":60}})"));
}

} // namespace
