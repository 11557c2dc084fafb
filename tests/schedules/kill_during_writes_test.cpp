// Kills a writer process in the middle of bursts of settings and schedule writes, many times:
// the database must always open, and every row must hold either its old or a new value, never
// a mix, and nothing the writer saw committed may be lost.

#ifndef _WIN32

#include "database/storage_test_support.h"
#include "support/killed_writer.h"
#include "ui/shared/database/companion_database.h"
#include "ui/shared/schedules/alarm_repository.h"
#include "ui/shared/schedules/reminder_repository.h"
#include "ui/shared/settings/settings_repository.h"
#include "ui/shared/settings/settings_store.h"

#include <gtest/gtest.h>
#include <map>
#include <random>
#include <unistd.h>

namespace tiko::schedules {
namespace {

using testing::CollectingSink;
using testing::ScratchDir;

// Stands in for the settings broadcast, which has no listeners here: subscribing drops the
// listener and each broadcast reports success.
class SilentBroadcaster final : public settings::SettingsBroadcaster {
public:
    Result<SubscriptionId> subscribe(Listener) override { return SubscriptionId{1}; }
    void unsubscribe(SubscriptionId) override {}
    Status broadcast(const nlohmann::ordered_json&) override { return {}; }
};

// The writer: each round writes value n everywhere, then reports n as committed.
[[noreturn]] void writeForever(const std::filesystem::path& dir, std::int64_t first, int ackFd) {
    CollectingSink sink;
    db::SharedDatabase shared(dir, sink);
    SilentBroadcaster bus;
    auto store = settings::SettingsStore::open(shared, bus, sink);
    // _exit ends the process at once, without running exit handlers or static destructors. Code 3
    // means the store did not open, code 4 that a write failed.
    if (!store) {
        _exit(3);
    }
    auto db = shared.get().value();
    ReminderRepository reminders(db, sink);
    AlarmRepository alarms(db);
    auto list = reminders.loadOrSeed(0).value();
    // A round makes three saves in a fixed order: settings, reminder schedules, alarm. A kill
    // between them leaves the earlier ones at n and the later ones at n - 1, which the reader
    // allows; a mix inside one of them is an error.
    for (std::int64_t n = first;; ++n) {
        bool ok = true;
        // Revision and model carry the same number in one update, so a half-applied update shows
        // up as a mismatch.
        store.value()->update(settings::Json{{"character", {{"avatarRevision", n}}},
                                             {"ai", {{"model", std::to_string(n)}}}},
                              [&](const Status& saved) { ok = ok && saved.ok(); });
        for (auto& r : list) {
            markFired(r, n);
        }
        ok = ok && reminders.saveSchedules(list).ok();
        // Label, message, minutes and trigger are all derived from n, so any one of them gives
        // away a row put together from two rounds.
        Alarm a;
        a.id = "alarm-kill";
        a.label = "L" + std::to_string(n);
        a.message = "M" + std::to_string(n);
        a.atMinutes = static_cast<int>(n % 1440);
        a.nextTrigger = n;
        ok = ok && alarms.save(a).ok();
        if (!ok) {
            _exit(4);
        }
        // Reported after the three saves have succeeded. The parent may therefore rely on round n
        // being stored in full once it has seen n.
        test::reportRoundDone(ackFd, n);
    }
}

// The value of n found in each place. -1 means no alarm row, or a reminder that has never fired;
// settings read 0 until the first write.
struct Snapshot {
    std::int64_t settings = -1;
    std::map<std::string, std::int64_t> reminders;
    std::int64_t alarm = -1;
};

// Reads everything back and checks each row is whole.
Snapshot readBack(const std::filesystem::path& dir) {
    CollectingSink sink;
    db::SharedDatabase shared(dir, sink);
    auto db = shared.get();
    EXPECT_TRUE(db.ok()) << (db.ok() ? "" : db.error());
    Snapshot s;
    if (!db.ok()) {
        return s;
    }
    auto check = db.value()->select("PRAGMA integrity_check");
    EXPECT_EQ(check.value().at(0)["integrity_check"], "ok");
    settings::SettingsRepository repo(db.value(), sink);
    auto doc = repo.loadSettings();
    EXPECT_TRUE(doc.ok());
    const auto revision = static_cast<std::int64_t>(doc.value().character.avatarRevision);
    // Revision 0 means the writer has not touched the settings yet, so the model must still be the
    // default.
    EXPECT_EQ(doc.value().ai.model,
              revision == 0 ? std::string("gemini-2.5-flash") : std::to_string(revision));
    s.settings = revision;
    const auto reminderRows = ReminderRepository(db.value(), sink).loadOrSeed(0);
    for (const auto& r : reminderRows.value()) {
        const std::int64_t n = r.lastTriggered.value_or(-1);
        // Seeded reminders have no last firing, so there is no pair to compare until the writer
        // has marked them.
        if (r.lastTriggered) {
            EXPECT_EQ(r.nextTrigger, n + intervalMs(r)) << r.id;
        }
        s.reminders[r.id] = n;
    }
    const auto alarmRows = AlarmRepository(db.value()).loadAll();
    for (const auto& a : alarmRows.value()) {
        const std::int64_t n = a.nextTrigger;
        EXPECT_EQ(a.label, "L" + std::to_string(n));
        EXPECT_EQ(a.message, "M" + std::to_string(n));
        EXPECT_EQ(a.atMinutes, n % 1440);
        s.alarm = n;
    }
    // Reading must not have logged anything. The front() call is safe on an empty list because
    // GoogleTest evaluates the streamed message only on failure.
    EXPECT_TRUE(sink.lines.empty()) << sink.lines.front();
    return s;
}

// With first = 5 and lastAck = 7 the value must be 7 or 8. If no round was acknowledged, lastAck
// is below first and the value is either the one from before or first itself.
void expectOldOrNew(std::int64_t value, std::int64_t old, std::int64_t first, std::int64_t lastAck,
                    const std::string& what) {
    if (lastAck >= first) {
        // Committed values survive the kill; the round in progress may or may not have landed.
        EXPECT_TRUE(value == lastAck || value == lastAck + 1) << what << " " << value;
    } else {
        EXPECT_TRUE(value == old || value == first) << what << " " << value;
    }
}

TEST(KillDuringWrites, DatabaseAlwaysOpensWithWholeRows) {
    ScratchDir dir;
    Snapshot before = readBack(dir.path()); // creates and seeds
    // The fixed seed repeats the same delays, from 2 to just under 42 ms; where in a write the
    // kill lands still varies from run to run.
    std::mt19937 rng(7);
    std::int64_t first = 1;
    int killedMidway = 0;
    for (int round = 0; round < 40; ++round) {
        const auto writer =
            test::killWriterAfter(std::chrono::microseconds(2000 + rng() % 40000), first - 1,
                                  [&](int doneFd) { writeForever(dir.path(), first, doneFd); });
        ASSERT_EQ(writer.error, "");
        const std::int64_t lastAck = writer.lastDone;

        const Snapshot after = readBack(dir.path());
        expectOldOrNew(after.settings, before.settings, first, lastAck, "settings");
        expectOldOrNew(after.alarm, before.alarm, first, lastAck, "alarm");
        for (const auto& [id, v] : after.reminders) {
            expectOldOrNew(v, before.reminders[id], first, lastAck, id);
        }
        // Settings are saved first and the alarm last, so once both exist, different numbers mean
        // the burst was cut between them. This depends on timing and is therefore recorded, not
        // required.
        killedMidway += after.alarm != after.settings ? 1 : 0;
        // Stops at the first bad round, because the next one would take the damaged state as its
        // starting point.
        if (::testing::Test::HasFailure()) {
            FAIL() << "round " << round;
        }
        before = after;
        // lastAck + 1 may have been stored without being acknowledged. After lastAck = 7 the next
        // writer starts at 9, so an 8 found later can only be the old value.
        first = lastAck + 2; // fresh values, never reused
    }
    RecordProperty("rounds_with_a_half_written_burst", killedMidway);
}

} // namespace
} // namespace tiko::schedules

#endif
