/*
 * Runs two settings stores over one database folder, as two pages would, and checks that they end
 * up agreeing with each other and with the file. An update takes effect in its own store and
 * reaches its listeners first, then it is written, and after a successful write an event goes out
 * to both stores. Events wait in mainThread and, where a test passes a ManualScheduler, writes
 * wait too. The test thus decides the order in which these steps meet.
 */
#include "base/atomic_file.h"
#include "database/storage_test_support.h"
#include "host/commands/task_runner.h"
#include "host/events/event_bus.h"
#include "support/manual_task_runner.h"
#include "ui/shared/database/companion_database.h"
#include "ui/shared/settings/event_bus_broadcaster.h"
#include "ui/shared/settings/settings_repository.h"
#include "ui/shared/settings/settings_store.h"

#include <deque>
#include <gtest/gtest.h>
#include <random>

namespace tiko::settings {
namespace {

using testing::CollectingSink;
using testing::ScratchDir;

// Writes a store queued for later, so a test can interleave them with events.
struct ManualScheduler {
    std::deque<std::function<void()>> queue;
    // The function keeps a pointer to this scheduler, so the scheduler has to outlive the store
    // that uses it; the tests declare it first for that reason.
    SettingsStore::Scheduler fn() {
        return [this](std::function<void()> job) { queue.push_back(std::move(job)); };
    }
    bool runOne() {
        if (queue.empty()) {
            return false;
        }
        // The job is taken out of the queue before it runs, so it may push further jobs without
        // disturbing the one being run.
        auto w = std::move(queue.front());
        queue.pop_front();
        w();
        return true;
    }
};

// Two pages over one file, each with its own connection and store, one event bus.
class TwoPages : public ::testing::Test {
protected:
    // Declaration order matters here: the bus needs the queue, the broadcaster needs the bus, and
    // both databases need the folder and their sinks. Stores are locals of the tests, so they are
    // gone before these members are.
    ScratchDir dir;
    CollectingSink sinkA, sinkB;
    // The main thread's queue: events wait here until the test lets them through.
    test::ManualTaskRunner mainThread;
    host::EventBus bus{mainThread};
    EventBusSettingsBroadcaster broadcaster{bus};
    db::SharedDatabase dbA{dir.path(), sinkA};
    db::SharedDatabase dbB{dir.path(), sinkB};

    // With no scheduler given, the write has finished by the time update returns; the tests
    // without a ManualScheduler rely on that.
    std::unique_ptr<SettingsStore> open(db::SharedDatabase& db, CollectingSink& sink,
                                        SettingsStore::Scheduler scheduler = {}) {
        auto s = SettingsStore::open(db, broadcaster, sink, std::move(scheduler));
        EXPECT_TRUE(s.ok()) << (s.ok() ? "" : s.error());
        return std::move(s).value();
    }

    AppSettings onDisk() {
        // A separate sink keeps lines from this check out of the logs the tests examine.
        CollectingSink quiet;
        SettingsRepository repo(dbA.get().value(), quiet);
        return repo.loadSettings().value();
    }

    static Json patch(const char* text) { return Json::parse(text); }
};

TEST_F(TwoPages, UpdateIsCurrentAtOnceListenersRunBeforeTheWriteAndTheOtherPageFollows) {
    auto a = open(dbA, sinkA);
    auto b = open(dbB, sinkB);
    std::vector<bool> seenSound;
    bool diskHadItWhenNotified = true;
    auto unsubscribe = a->subscribe([&](const AppSettings& s) {
        seenSound.push_back(s.general.soundEnabled);
        // True once the file already holds the new value. The first call comes before the write
        // and gives false. The echo comes after it and would give true, which is why the flag is
        // checked before the queue is drained.
        diskHadItWhenNotified = !onDisk().general.soundEnabled;
    });
    bool result = false;
    a->update(patch(R"({"general":{"soundEnabled":false}})"),
              [&](const Status& s) { result = s.ok(); });
    EXPECT_TRUE(result);
    EXPECT_FALSE(a->current().general.soundEnabled);
    EXPECT_FALSE(diskHadItWhenNotified);
    EXPECT_FALSE(onDisk().general.soundEnabled);
    EXPECT_TRUE(b->current().general.soundEnabled); // the event has not been delivered yet
    mainThread.drain();
    EXPECT_FALSE(b->current().general.soundEnabled);
    // The sender hears its own broadcast too.
    EXPECT_EQ(seenSound, (std::vector<bool>{false, false}));
    unsubscribe();
    a->update(patch(R"({"general":{"soundEnabled":true}})"));
    // Still two entries: neither the local change nor its echo may reach a removed listener.
    EXPECT_EQ(seenSound.size(), 2u);
}

TEST_F(TwoPages, FailedWriteGoesBackToTheStoredValuesLogsAndSendsNothing) {
    auto a = open(dbA, sinkA);
    auto b = open(dbB, sinkB);
    // The trigger makes inserts into the table fail while reading still works, so the store can
    // reload what is really stored.
    ASSERT_TRUE(dbA.get()
                    .value()
                    ->executeScript("CREATE TRIGGER refuse BEFORE INSERT ON settings "
                                    "BEGIN SELECT RAISE(ABORT, 'disk says no'); END")
                    .ok());
    std::vector<int> seen;
    auto unsubscribe =
        a->subscribe([&](const AppSettings& s) { seen.push_back(s.behavior.visitMinutes); });
    Status result;
    a->update(patch(R"({"behavior":{"visitMinutes":9}})"), [&](const Status& s) { result = s; });
    mainThread.drain();
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error().find("disk says no"), std::string::npos);
    // The page showed 9 at once and is put back to what the table holds.
    EXPECT_EQ(seen, (std::vector<int>{9, 3}));
    EXPECT_EQ(a->current().behavior.visitMinutes, 3);
    // Page b stays at the default 3 after the drain, since a failed write must not be announced.
    EXPECT_EQ(b->current().behavior.visitMinutes, 3);
    EXPECT_TRUE(sinkA.contains("[DB] Failed to save settings Error: disk says no"));
    unsubscribe();
}

TEST_F(TwoPages, EchoOfAnOlderUpdateDoesNotUndoANewerOne) {
    auto a = open(dbA, sinkA);
    auto b = open(dbB, sinkB);
    std::vector<int> seen;
    a->subscribe([&](const AppSettings& s) { seen.push_back(s.behavior.visitMinutes); });
    a->update(patch(R"({"behavior":{"visitMinutes":5}})"));
    a->update(patch(R"({"behavior":{"awayMinutes":50}})"));
    // Only the first echo arrives before the user's next edit.
    ASSERT_TRUE(mainThread.runOne());
    // When the first update was made awayMinutes was still 10, so taking over that older state on
    // its echo would lose the 50.
    EXPECT_EQ(a->current().behavior.awayMinutes, 50);
    // Edits are merged into the current document. Had the echo put back an older one, this edit
    // would have saved the old awayMinutes for good.
    a->update(patch(R"({"duo":{"enabled":true}})"));
    mainThread.drain();
    for (const auto* s : {&a->current(), &b->current()}) {
        EXPECT_EQ(s->behavior.visitMinutes, 5);
        EXPECT_EQ(s->behavior.awayMinutes, 50);
        EXPECT_TRUE(s->duo.enabled);
    }
    EXPECT_EQ(onDisk(), a->current());
    // Listeners of the sender never went back to an older document.
    for (const int v : seen) {
        EXPECT_EQ(v, 5);
    }
}

TEST_F(TwoPages, ResetRacingAQueuedSaveIsNotUndone) {
    ManualScheduler writes;
    auto a = open(dbA, sinkA, writes.fn());
    auto b = open(dbB, sinkB);
    bool saved = false, reset = false;
    a->update(patch(R"({"ai":{"enabled":true}})"), [&](const Status& s) { saved = s.ok(); });
    // Queued behind the save that has not run yet, so the save's row is written first and then
    // removed.
    a->resetToDefaults([&](const Status& s) { reset = s.ok(); });
    // The reset shows at once, although neither write has run.
    EXPECT_EQ(a->current(), AppSettings{});
    while (writes.runOne()) {
    }
    mainThread.drain();
    EXPECT_TRUE(saved);
    EXPECT_TRUE(reset);
    EXPECT_EQ(a->current(), AppSettings{});
    EXPECT_EQ(b->current(), AppSettings{});
    CollectingSink quiet;
    SettingsRepository repo(dbB.get().value(), quiet);
    EXPECT_FALSE(repo.readValue("settings").value()); // no row: the defaults
}

TEST_F(TwoPages, ResetAlsoForgetsThePositionAndTellsTheOtherPage) {
    auto a = open(dbA, sinkA);
    auto b = open(dbB, sinkB);
    b->update(patch(R"({"character":{"scale":2}})"));
    mainThread.drain();
    EXPECT_EQ(a->current().character.scale, 2);
    CollectingSink quiet;
    SettingsRepository repo(dbA.get().value(), quiet);
    // Written straight to the table, because the position is not part of the settings document the
    // stores hold.
    ASSERT_TRUE(repo.savePosition(SavedPosition{"d", 3, 4, Json::object()}).ok());
    a->resetToDefaults();
    mainThread.drain();
    EXPECT_EQ(b->current(), AppSettings{});
    EXPECT_FALSE(repo.loadPosition().value());
    EXPECT_FALSE(repo.readValue("settings").value());
}

TEST_F(TwoPages, DisposeFinishesQueuedWritesAndStopsListening) {
    ManualScheduler writes;
    auto a = open(dbA, sinkA, writes.fn());
    a->update(patch(R"({"advanced":{"debugMode":true}})"));
    EXPECT_FALSE(onDisk().advanced.debugMode);
    // Runs the queued write before returning; without this, closing a page would lose its last
    // edit.
    a->dispose();
    EXPECT_TRUE(onDisk().advanced.debugMode);
    EXPECT_EQ(bus.listenerCount("companion://settings-changed"), 0u);
    // The store is destroyed while its job still waits in the scheduler, so that job must not
    // depend on the store being alive.
    a.reset();
    writes.runOne(); // a drain posted before disposal finds nothing left
    mainThread.drain();
}

TEST_F(TwoPages, OpenFailsWhenTheDatabaseCannotBeOpened) {
    // A plain file now stands where the database folder should be, which makes opening fail.
    ASSERT_TRUE(writeFileAtomically(dir / "blocked", "x").ok());
    db::SharedDatabase broken(dir / "blocked", sinkA);
    EXPECT_FALSE(SettingsStore::open(broken, broadcaster, sinkA).ok());
}

// Random interleavings of edits, resets, queued writes and event deliveries on two pages:
// once everything has settled, both pages hold what the file holds.
TEST_F(TwoPages, AnyInterleavingEndsWithTheNewestDocumentEverywhere) {
    ManualScheduler writesA, writesB;
    auto a = open(dbA, sinkA, writesA.fn());
    auto b = open(dbB, sinkB, writesB.fn());
    // The fixed seed, and taking remainders instead of using a standard distribution, give the
    // same sequence on each run and platform, so a failing round can be repeated.
    std::mt19937 rng(20240611);
    for (int round = 0; round < 150; ++round) {
        // Between 2 and 13 steps.
        const int steps = 2 + static_cast<int>(rng() % 12);
        for (int i = 0; i < steps; ++i) {
            const int value = 1 + static_cast<int>(rng() % 30);
            // Values 5 and 6 both fall to the default case, so an event is delivered about twice
            // as often as any other single step happens.
            switch (rng() % 7) {
            case 0:
                a->update(Json{{"behavior", {{"visitMinutes", value}}}});
                break;
            case 1:
                b->update(Json{{"behavior", {{"awayMinutes", value}}}});
                break;
            case 2:
                (rng() % 4 == 0 ? a : b)->resetToDefaults();
                break;
            case 3:
                writesA.runOne();
                break;
            case 4:
                writesB.runOne();
                break;
            default:
                mainThread.runOne();
            }
        }
        // One job may put work into another queue, so this goes round until all three are empty in
        // the same pass.
        while (writesA.runOne() || writesB.runOne() || mainThread.runOne()) {
        }
        // The file is the measure. The test asks that both pages agree with it, not that a
        // particular edit wins. The stores carry on into the next round with this state.
        const AppSettings disk = onDisk();
        ASSERT_EQ(a->current(), disk) << "round " << round;
        ASSERT_EQ(b->current(), disk) << "round " << round;
    }
}

} // namespace
} // namespace tiko::settings
