/*
 * Drives a simulated companion through reminders and alarms and checks what the user would notice:
 * sound, bubble, clips, window size, notifications and tray control, plus what is written back.
 * The fixture fills the reminder table first, start() then stores the settings and boots the
 * runtime, and the tests step simulated time until the announcement opens. Two time bases meet
 * here: sim.nowMs() counts from the start, while stored triggers are absolute, so a reminder due
 * at 2000 is stored as kEpochMs + 2000.
 */
#include "runtime_sim.h"
#include "ui/shared/schedules/alarm_repository.h"
#include "ui/shared/schedules/reminder_repository.h"
#include "ui/shared/schedules/schedule_change.h"

namespace tiko::test {
namespace {

// tobble standing still at x = 900; "Drink water" (wave, then drink, 8 s of bubble) is the
// only reminder on and comes due 2 s after the start.
class RuntimeAnnouncements : public ::testing::Test {
protected:
    void SetUp() override {
        schedules::ReminderRepository repo(sim.database.get().value(), sim.log);
        auto reminders = repo.loadOrSeed(RuntimeSim::kEpochMs).value();
        // All rows get the same due time, so the enabled flag alone keeps the others quiet.
        for (schedules::Reminder& r : reminders) {
            r.enabled = r.id == "water";
            r.nextTrigger = RuntimeSim::kEpochMs + kDueMs;
        }
        ASSERT_TRUE(repo.saveAll(reminders).ok());
        sim.window.geometry = {{128, 128}, {900, kGroundY}, 1};
    }
    // Rows and settings must be stored before this boots the runtime. An argument replaces the
    // default as a whole: a test that passes other keys and still needs a character that stays put
    // has to repeat autonomousBehavior.
    void start(const settings::Json& settings = {{"character", {{"autonomousBehavior", false}}}}) {
        sim.storeSettings(settings);
        sim.start();
        sim.runFor(0.2);
        ASSERT_TRUE(sim.rt().settingsReady());
    }
    const std::optional<BubbleScene>& bubble() { return sim.rt().scene().bubble; }
    // Valid only while the newest window frame carries a size; a frame that merely moves the
    // window has none, and dereferencing it would be undefined.
    Size windowSize() { return *sim.windowFrame.calls.back().size; }

    static constexpr std::int64_t kDueMs = 2000;
    ScratchDir dir;
    RuntimeSim sim{dir.path()};
};

TEST_F(RuntimeAnnouncements, ADueReminderIsActedOutWithSoundBubbleAndFollowUpThenIdles) {
    start();
    sim.runUntil([&] { return sim.rt().player().currentName() == "wave"; }, 3);
    // The first wave marks the opening of the performance; the offsets below are measured from
    // here.
    const std::int64_t opened = sim.nowMs();
    EXPECT_NEAR(static_cast<double>(opened), kDueMs, 40);
    ASSERT_EQ(sim.sound.plays.size(), 1u);
    EXPECT_EQ(sim.sound.plays[0].first, "reminder-chime");
    EXPECT_FALSE(bubble());

    sim.runUntil([&] { return bubble().has_value(); }, 2);
    EXPECT_NEAR(static_cast<double>(sim.nowMs() - opened), 800, 40);
    EXPECT_EQ(bubble()->text, "Time to drink some water!");
    // The window grows to hold the bubble above the character, which stays where it stood.
    EXPECT_EQ(windowSize(), (Size{240, 244}));
    // The window becomes 244 - 128 = 116 px taller, so its top rises by 116 and its bottom edge
    // stays on the ground line. The movement position is that of the character, not of the window,
    // and so must not change.
    EXPECT_EQ(sim.windowFrame.calls.back().origin, (Point{900, kGroundY - 116}));
    EXPECT_EQ(sim.rt().movement().getSnapshot().position, (Point{900, kGroundY}));

    sim.runUntil([&] { return !bubble().has_value(); }, 10);
    // The bubble opened at 800 ms and stays for 8000 ms, which gives 8800.
    EXPECT_NEAR(static_cast<double>(sim.nowMs() - opened), 8800, 40);
    // clipStart gives -1 for a clip that never started, so this fails too if the drink is left
    // out.
    EXPECT_GE(sim.clipStart("drink", opened), opened + 3400);
    EXPECT_EQ(windowSize(), (Size{128, 128}));
    sim.runFor(0.3);
    EXPECT_EQ(sim.rt().player().currentName(), "idle");
    EXPECT_FALSE(sim.rt().reminders().isPerforming());
    // Written back: the next drink is due an interval after this one.
    schedules::ReminderRepository repo(sim.database.get().value(), sim.log);
    const auto stored = repo.loadOrSeed(sim.clock.nowMs()).value();
    const auto water = std::find_if(stored.begin(), stored.end(),
                                    [](const schedules::Reminder& r) { return r.id == "water"; });
    // 45 minutes are counted from the due time, not from the end of the performance, which would
    // be almost 9 s later and far outside the 20 ms tolerance.
    EXPECT_NEAR(static_cast<double>(water->nextTrigger),
                static_cast<double>(RuntimeSim::kEpochMs + kDueMs + 45 * 60'000), 20);
}

TEST_F(RuntimeAnnouncements, AClickWhileItSpeaksLeavesItSpeakingButADragEndsItAtOnce) {
    start();
    sim.runUntil([&] { return bubble().has_value(); }, 4);
    // Pressed and let go within the click slop: not a drag.
    Point grab = sim.hitboxCentre();
    // The slop is judged per axis: 4 px on both axes is about 5.7 px in a straight line and still
    // a click, while 5 px on one axis below is already a drag.
    sim.cursor.at = grab;
    sim.rt().pointerDown(0, grab);
    sim.rt().pointerMove({grab.x + 4, grab.y - 4});
    sim.rt().pointerUp({grab.x + 4, grab.y - 4});
    sim.runFor(0.5);
    EXPECT_TRUE(bubble());
    EXPECT_TRUE(sim.rt().reminders().isPerforming());

    grab = sim.hitboxCentre();
    sim.cursor.at = grab;
    sim.rt().pointerDown(0, grab);
    sim.rt().pointerMove({grab.x + 5, grab.y});
    // One frame is enough: the announcement has to end with the drag itself, not when the pointer
    // is released.
    sim.frame();
    EXPECT_FALSE(bubble());
    EXPECT_FALSE(sim.rt().reminders().isPerforming());
    EXPECT_EQ(windowSize(), (Size{128, 128}));
    // The character is in the user's hand, not on stage.
    sim.cursor.at = {grab.x - 200, grab.y - 200};
    sim.rt().pointerMove(sim.cursor.at);
    sim.runFor(0.2);
    EXPECT_EQ(sim.rt().movement().getSnapshot().mode, MovementMode::Held);
    EXPECT_FALSE(bubble());
}

TEST_F(RuntimeAnnouncements, WhileSpeakingItNeitherWandersNorPoses) {
    // On its own, at the liveliest.
    start({{"behavior", {{"intensity", "active"}}}});
    // The intensity settings passed above leave out autonomousBehavior, so wandering and posing
    // are not switched off for this test.
    sim.runUntil([&] { return bubble().has_value(); }, 4);
    const Point at = sim.rt().movement().getSnapshot().position;
    const std::int64_t from = sim.nowMs();
    // 7 s stays inside the 8 s of bubble; a longer run would also catch what the character does
    // once it is free again.
    sim.runFor(7);
    EXPECT_EQ(sim.rt().movement().getSnapshot().position, at);
    for (const std::string& clip : sim.clipsSince(from)) {
        EXPECT_TRUE(clip == "wave" || clip == "drink") << clip;
    }
}

TEST_F(RuntimeAnnouncements, SoundsOffStaysSilentAndTheTrayPausesReminders) {
    start({{"character", {{"autonomousBehavior", false}}}, {"general", {{"soundEnabled", false}}}});
    sim.runUntil([&] { return bubble().has_value(); }, 4);
    EXPECT_TRUE(sim.sound.plays.empty());

    sim.emitTray("toggle-reminders");
    EXPECT_TRUE(sim.rt().reminders().isPaused());
    // What is already on stage finishes; nothing new comes while paused.
    sim.runFor(60 * 45 + 10);
    EXPECT_FALSE(sim.rt().reminders().isPerforming());
    // The first performance ends about 8.8 s after the due time. Looking from 10 s after it leaves
    // out that first wave, and -1 means no other followed.
    EXPECT_EQ(sim.clipStart("wave", kDueMs + 10'000), -1);
    sim.emitTray("toggle-reminders");
    EXPECT_FALSE(sim.rt().reminders().isPaused());
}

// Hidden from the tray, an alarm rings at its moment and shows in the notification area; the
// reminder due meanwhile waits to be acted out once the companion is back.
TEST_F(RuntimeAnnouncements, WhileHiddenAnAlarmRingsAndNotifiesAndTheReminderWaits) {
    schedules::Alarm tea;
    tea.id = "tea";
    tea.label = "Tea";
    tea.message = "Tea time";
    tea.leadMinutes = 0;
    tea.atMinutes = 22 * 60 + 14; // the epoch is 22:13:20 UTC
    // 40 s after 22:13:20 is 22:14:00, the same moment as atMinutes; the two fields have to agree.
    tea.nextTrigger = RuntimeSim::kEpochMs + 40'000;
    ASSERT_TRUE(schedules::AlarmRepository(sim.database.get().value()).save(tea).ok());
    start();
    sim.emitTray("hidden");

    // With the 0.2 s spent in start() this reaches 39.2 s, just before the alarm; the next 2 s
    // carry the clock past 40.
    sim.runFor(39);
    EXPECT_EQ(sim.commands.count("show_notification"), 0);
    sim.runFor(2);
    ASSERT_EQ(sim.commands.count("show_notification"), 1);
    EXPECT_EQ(sim.commands.argsOf("show_notification"),
              (HostCommands::Json{{"title", "Tea"}, {"message", "Tea time"}}));
    // One sound in all: the reminder fell due at 2 s but made none while the companion was hidden.
    ASSERT_EQ(sim.sound.plays.size(), 1u);
    EXPECT_EQ(sim.sound.plays[0].first, "alarm-alert");
    EXPECT_FALSE(sim.rt().reminders().isPerforming());

    sim.emitTray("shown");
    ASSERT_TRUE(sim.runUntil([&] { return bubble().has_value(); }, 3));
    EXPECT_EQ(bubble()->text, "Time to drink some water!");
    sim.runUntil([&] { return !sim.rt().reminders().isPerforming(); }, 15);
    sim.runFor(2);
    EXPECT_EQ(sim.commands.count("show_notification"), 1);
    EXPECT_FALSE(bubble().has_value()) << "the alarm that rang is not acted out again";
}

TEST_F(RuntimeAnnouncements, AnAvatarChosenWhileItSpeaksIsPutOnAfterwards) {
    start();
    sim.runUntil([&] { return bubble().has_value(); }, 4);
    sim.rt().settingsStore()->update({{"character", {{"characterId", "user:mira"}}}});
    sim.runFor(1);
    // The choice counts at once, but loading waits for the performance to end, so the two ids
    // differ for a while.
    EXPECT_EQ(sim.rt().chosenAvatarId(), "user:mira");
    EXPECT_EQ(sim.rt().loadedAvatarId(), "tobble");
    ASSERT_TRUE(bubble().has_value());

    sim.runUntil([&] { return !sim.rt().reminders().isPerforming(); }, 10);
    sim.runFor(0.2);
    EXPECT_EQ(sim.rt().loadedAvatarId(), "user:mira");
    EXPECT_EQ(sim.rt().manifest().name, "mira");
}

TEST_F(RuntimeAnnouncements, StoringAFiredReminderIsAnnouncedAndItsOwnAnnouncementPassedOver) {
    std::vector<host::EventBus::Payload> changes;
    // Told before the companion is: a row renamed now shows whether it reads the table again.
    sim.bus.subscribe(events::kScheduleChanged, [&](const host::EventBus::Payload& payload) {
        changes.push_back(payload);
        ASSERT_TRUE(sim.database.get()
                        .value()
                        ->execute("UPDATE reminders SET title = 'Tea' WHERE id = 'water'")
                        .ok());
    });
    start();
    ASSERT_TRUE(sim.runUntil([&] { return !changes.empty(); }, 3));
    sim.runFor(0.1);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_TRUE(schedules::announcedBy(changes[0], schedules::ScheduleWriter::Companion));
    // The scheduler keeps its own copy of the rows; the old title shows that the companion's own
    // announcement did not make it reload.
    EXPECT_EQ(sim.rt().reminders().reminderScheduler().reminders()[0].title, "Drink water");

    // The same event under another writer's name has to cause the reload.
    ASSERT_TRUE(sim.bus
                    .emit(events::kScheduleChanged,
                          schedules::scheduleChangePayload(schedules::ScheduleWriter::Settings))
                    .ok());
    sim.settle();
    EXPECT_EQ(sim.rt().reminders().reminderScheduler().reminders()[0].title, "Tea");
}

} // namespace
} // namespace tiko::test
