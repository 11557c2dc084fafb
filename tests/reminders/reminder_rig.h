/*
 * Wires a real director and sound player to fakes that record what they are told, as the shared
 * fixture for the director's tests. The manual timers are the one source of time: each frame
 * advances them, then updates the director, and the clock derives its readings from them. Tests
 * steer the director through a few flags that its hooks read, and check the recorded plays,
 * bubbles, preparations and notifications afterwards. Small builders supply reminders, alarms and
 * comments with predictable texts and times.
 */
#pragma once

#include "base/clock.h"
#include "database/storage_test_support.h"
#include "support/fake_sound_output.h"
#include "support/manual_timers.h"
#include "support/page_log_capture.h"
#include "support/utc_zone.h"
#include "ui/companion/behavior/animation_port.h"
#include "ui/companion/reminders/reminder_director.h"
#include "ui/companion/reminders/sound_output.h"
#include "ui/companion/reminders/sound_player.h"
#include "ui/shared/database/companion_database.h"
#include "ui/shared/page/timer_service.h"
#include "ui/shared/schedules/local_time.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tiko::test {

using namespace tiko::ui;
using schedules::Alarm;
using schedules::Announcement;
using schedules::Reminder;

constexpr std::int64_t kStart = 1'718'000'000'000; // a fixed instant
constexpr std::int64_t kSec = 1000;
constexpr std::int64_t kMin = 60'000;

// The timers' time is the clock's, so a check fires with the clock at its exact due moment.
// Timers run on monotonic time: `jump` sets the wall clock alone.
class TimersClock final : public Clock, public MonotonicClock {
public:
    explicit TimersClock(const ManualTimers& timers)
        : timers_(&timers) {}
    std::int64_t nowMs() const override { return timers_->nowMs() + jumpedMs_; }
    std::int64_t elapsedMs() const override { return timers_->nowMs(); }
    // Jumps add up. After jump(kMin) nowMs reads one minute later, while elapsedMs and the timers
    // stay where they were.
    void jump(std::int64_t ms) { jumpedMs_ += ms; }

private:
    const ManualTimers* timers_;
    std::int64_t jumpedMs_ = 0;
};

struct PlayRecord {
    std::string name;
    int priority;
    bool force;
    bool restart;
    std::int64_t atMs;
};

// Claims to have every animation and accepts every play, so a test sees each request the director
// makes and none is refused.
class RecordingAnimation final : public AnimationPort {
public:
    explicit RecordingAnimation(const Clock& clock)
        : clock_(&clock) {}
    bool has(const std::string&) const override { return true; }
    bool play(const std::string& name, PlayOptions options) override {
        // Stamped with the wall clock, which includes jumps. The rig's now() leaves them out, so
        // after a jump the two differ by the jumped amount.
        plays.push_back({name, options.priority, options.force, options.restart, clock_->nowMs()});
        return true;
    }
    // Sequences and one-shot plays are recorded like plain ones and their extra arguments are
    // dropped, so the records cannot tell the three apart.
    bool playSequence(const std::string& name, const std::vector<int>&, std::optional<int>,
                      const std::optional<std::vector<double>>&, PlayOptions options) override {
        return play(name, std::move(options));
    }
    bool playOnce(const std::string& name, PlayOptions options) override {
        return play(name, std::move(options));
    }

    std::vector<PlayRecord> plays;

private:
    const Clock* clock_;
};

// A director over real repositories in a scratch database, manual timers, and a runtime that
// answers from plain flags.
class DirectorRig : public ::testing::Test {
protected:
    // Members are built in the order they are declared and destroyed in reverse, and later ones
    // hold references to earlier ones: the database needs the directory, the clock needs the
    // timers, and the director needs nearly everything above it. Keep that order when adding a
    // member.
    tiko::testing::ScratchDir dir;
    PageLogCapture log;
    db::SharedDatabase shared{dir.path(), log};
    std::shared_ptr<db::Database> db = shared.get().value();
    std::shared_ptr<schedules::ReminderRepository> reminderRepo =
        std::make_shared<schedules::ReminderRepository>(db, log);
    std::shared_ptr<schedules::AlarmRepository> alarmRepo =
        std::make_shared<schedules::AlarmRepository>(db);
    ManualTimers timers;
    TimersClock clock{timers};
    UtcZone zone;
    RecordingAnimation player{clock};
    FakeSoundOutput output;
    SoundPlayer sound{output, log};

    bool busy = false;
    // The prepare hook returns readyOnPrepare once; ready answers the question asked later on.
    // With both true, a queued announcement starts playing within a single frame.
    bool readyOnPrepare = true;
    bool ready = true;
    int finished = 0;
    std::vector<Announcement> prepared;
    std::vector<Announcement> notified; // shown outside the companion while it is hidden
    // The moment and the new text of each bubble change; an empty text means the bubble was
    // closed.
    std::vector<std::pair<std::int64_t, std::optional<std::string>>> bubbles;

    // The hooks capture this and read the flags when called, so a flag flipped between frames
    // takes effect without rebuilding the director. The clock is passed twice because it serves
    // both as wall clock and as monotonic clock.
    ReminderDirector director{
        ReminderHooks{player, [this] { return busy; },
                      [this](const Announcement& a) {
                          prepared.push_back(a);
                          return readyOnPrepare;
                      },
                      [this] { return ready; }, [this] { ++finished; },
                      [this](const Announcement& a) { notified.push_back(a); }},
        sound,
        timers,
        clock,
        clock,
        zone,
        log};
    std::function<void()> unsubscribe;

    DirectorRig() {
        timers.advanceTo(kStart);
        unsubscribe = director.subscribeBubble(
            [this](const std::optional<std::string>& text) { bubbles.emplace_back(now(), text); });
    }

    // Reads the timers directly, so it does not follow clock.jump.
    std::int64_t now() const { return timers.nowMs(); }
    // Time passes with the frame loop stopped (the companion hidden from the tray).
    void skip(std::int64_t ms) { timers.advanceTo(now() + ms); }
    // Frames of 100 ms.
    void frames(double seconds) {
        // Rounds to the nearest whole number of frames: 10.5 s gives 105 steps, and 0.04 s gives
        // none.
        const auto n = std::llround(seconds * 10);
        for (long long i = 0; i < n; ++i) {
            // The timers go first, so whatever falls due in this step has fired before the
            // director updates and reads the new time. The 0.1 s passed to update has to match the
            // 100 ms advanced here.
            timers.advanceTo(now() + 100);
            director.update(0.1);
        }
    }
    void frame() { frames(0.1); }

    Reminder reminder(const std::string& id, std::int64_t next, double intervalMinutes = 30) {
        Reminder r = schedules::makeCustomReminder(kStart, 1);
        r.id = id;
        r.title = id;
        // Tests compare bubbles with this text, so the id "water" is spoken as "water now".
        r.message = id + " now";
        r.intervalMinutes = intervalMinutes;
        r.nextTrigger = next;
        return r;
    }
    Alarm alarm(const std::string& id, std::int64_t at, int leadMinutes = 0) {
        Alarm a;
        a.id = id;
        a.label = id;
        a.leadMinutes = leadMinutes;
        // The minute of the day in UTC, in line with the rig's zone. For kStart, 28633333 whole
        // minutes modulo 1440 leaves 373, which is 06:13. The remaining 20 seconds are lost here
        // but kept in nextTrigger.
        a.atMinutes = static_cast<int>((at / kMin) % (24 * 60));
        a.nextTrigger = at;
        return a;
    }
    // Static, so it cannot read the rig's time itself: the caller passes the moment from which the
    // 90 seconds until expiry are counted.
    static Announcement comment(std::int64_t nowMs, std::string message = "Nice") {
        Announcement a;
        a.key = "ai:comment";
        a.title = "comment";
        a.message = std::move(message);
        a.animation = "happy";
        a.bubbleSeconds = 6;
        a.entrance = schedules::EntranceKind::InPlace;
        a.expiresAt = nowMs + 90 * kSec;
        a.priority = schedules::priority::kAiComment;
        return a;
    }
    std::vector<std::string> preparedKeys() const {
        std::vector<std::string> keys;
        for (const auto& a : prepared) {
            keys.push_back(a.key);
        }
        return keys;
    }
};

} // namespace tiko::test
