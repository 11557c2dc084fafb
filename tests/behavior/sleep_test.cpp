#include "support/manual_clock.h"
#include "behavior_rig.h"

#include <gtest/gtest.h>

using namespace tiko::test;

namespace {

// Seconds until the character falls asleep, or a negative value if it stays awake.
double secondsUntilAsleep(Rig& rig, double limit, const std::function<void()>& each = nullptr) {
    const double start = rig.elapsed;
    rig.run(limit, [&] {
        if (each) {
            each();
        }
        return !rig.sleep.isSleeping();
    });
    return rig.sleep.isSleeping() ? rig.elapsed - start : -1;
}

TEST(Sleep, FallsAsleepAfterTenIdleMinutesAndWakesOnACursorMove) {
    Rig rig({"happy"}, 4);
    rig.userPresent = false;
    rig.idle.observeCursor({100, 100});
    const double asleepAfter = secondsUntilAsleep(rig, 700);
    EXPECT_NEAR(asleepAfter, 600, kFrame + 1e-9);
    EXPECT_EQ(rig.clip(), "sleep");
    EXPECT_EQ(rig.player.priority(), NORMAL);
    EXPECT_FALSE(rig.behavior.wander().isWalking());

    // Asleep, the character does nothing on its own.
    const double x = rig.movement.pos.x;
    rig.run(120);
    EXPECT_EQ(rig.movement.pos.x, x);
    EXPECT_EQ(rig.clip(), "sleep");

    rig.idle.observeCursor({103, 100});
    rig.step();
    EXPECT_FALSE(rig.sleep.isSleeping());
    EXPECT_EQ(rig.clip(), "wake");
    EXPECT_EQ(rig.player.priority(), REACTION);
    rig.run(0.5);
    EXPECT_EQ(rig.clip(), "idle");
    EXPECT_EQ(rig.player.priority(), AMBIENT);
}

TEST(Sleep, OnlyCursorMovesOfMoreThanTwoPixelsCountAsActivity) {
    struct Row {
        double dx;
        double dy;
        bool active;
    };
    const Row rows[] = {{2, 0, false}, {1, 1, false}, {-1, -1, false},
                        {2, 1, true},  {0, -3, true}, {2.5, 0, true}};
    for (const Row& row : rows) {
        tiko::ManualClock clock(0);
        IdleMonitor idle(clock);
        idle.observeCursor({500, 500}); // the first point is not a move
        clock.advance(30'000);
        idle.observeCursor({500 + row.dx, 500 + row.dy});
        EXPECT_NEAR(idle.idleForSeconds(), row.active ? 0 : 30, 1e-9) << row.dx << "," << row.dy;
    }
}

TEST(Sleep, TypingCountsAsActivityWhereTheSystemReportsIt) {
    struct Row {
        const char* name;
        std::function<std::optional<std::int64_t>()> systemIdle;
        double asleepAfter; // negative: stays awake for the whole 30 minutes
    };
    const Row rows[] = {
        {"typing, seen by the system", [] { return std::optional<std::int64_t>(1'500); }, -1},
        {"system cannot tell", [] { return std::optional<std::int64_t>(); }, 600},
        // The system saw input longer ago than the page: the page's own count rules.
        {"system idle longer", [] { return std::optional<std::int64_t>(3'600'000); }, 600},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Rig rig({}, 4);
        rig.userPresent = false;
        rig.userPresent = false;
        rig.systemIdle.answer = row.systemIdle;
        EXPECT_NEAR(secondsUntilAsleep(rig, 1800), row.asleepAfter, kFrame + 1e-9);
        // The system is asked about once a second, not on every frame.
        const double elapsed = row.asleepAfter > 0 ? row.asleepAfter : 1800;
        EXPECT_NEAR(rig.systemIdle.queries, elapsed, 2);
    }
}

TEST(Sleep, UserWhoStopsTypingNapsTenMinutesAfterTheLastKey) {
    Rig rig({}, 4);
    rig.userPresent = false;
    const std::int64_t lastKeyAt = Rig::kStartMs + 300'000; // typed for five minutes
    rig.systemIdle.answer = [&]() -> std::optional<std::int64_t> {
        return std::max<std::int64_t>(0, rig.clock.nowMs() - lastKeyAt);
    };
    EXPECT_NEAR(secondsUntilAsleep(rig, 1800), 900, 1.0 + kFrame);
}

TEST(Sleep, IdleDuringAMonitorTransitionNeedsActivityAndAnotherTenMinutes) {
    Rig rig({}, 4);
    rig.userPresent = false;
    rig.idle.observeCursor({0, 0});
    rig.run(590);
    rig.conditions.transition = true;
    rig.run(20); // the idle time passes during the transition
    rig.conditions.transition = false;
    EXPECT_LT(secondsUntilAsleep(rig, 900), 0);

    rig.idle.observeCursor({10, 0});
    EXPECT_NEAR(secondsUntilAsleep(rig, 700), 600, kFrame + 1e-9);
}

TEST(Sleep, NoNapWhileAnAnnouncementShowsOrWhenDisabled) {
    Rig rig({}, 4);
    rig.userPresent = false;
    rig.conditions.announcement = true;
    EXPECT_LT(secondsUntilAsleep(rig, 700), 0);
    rig.conditions.announcement = false;

    Rig off({}, 4);
    off.userPresent = false;
    off.sleep.setSleepEnabled(false);
    EXPECT_LT(secondsUntilAsleep(off, 700), 0);
    EXPECT_TRUE(off.idle.isIdle());
}

TEST(Sleep, TurningSleepOffWakesTheCharacter) {
    Rig rig({}, 4);
    rig.userPresent = false;
    ASSERT_GT(secondsUntilAsleep(rig, 700), 0);
    rig.sleep.setSleepEnabled(false);
    EXPECT_FALSE(rig.sleep.isSleeping());
    EXPECT_EQ(rig.clip(), "wake");
    EXPECT_FALSE(rig.sleep.wakeUp()); // only once
    // A drag or reaction marks activity: no new nap while sleep stays off.
    rig.run(1200);
    EXPECT_FALSE(rig.sleep.isSleeping());
}

} // namespace
