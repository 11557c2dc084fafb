/*
 * Checks how ClockJumpWatch tells a changed wall clock from time that simply passed. One
 * ManualClock serves as both of its clocks: advance lets time pass, while jump shifts the wall
 * clock alone, and take returns the shift once it exceeds a minute.
 */
#include "support/manual_clock.h"
#include "ui/shared/schedules/clock_jump_watch.h"

#include <gtest/gtest.h>
#include <optional>

namespace tiko::schedules {
namespace {

constexpr std::int64_t kWatchStart = 1'718'000'000'000;
constexpr std::int64_t kHour = 3'600'000;

TEST(ClockJumpWatch, TellsOnlyJumpsOfMoreThanAMinuteEitherWay) {
    struct Row {
        std::int64_t jumpMs;
        std::optional<std::int64_t> told;
    };
    const Row
        rows[] =
            {
                {0, std::nullopt},      {60'000, std::nullopt}, {-60'000, std::nullopt},
                {60'001, 60'001},       {-60'001, -60'001},     {-2 * kHour, -2 * kHour},
                {8 * kHour, 8 * kHour}, // a wake from sleep: the monotonic clock stood still
            };
    // The twenty minutes of ordinary time around the jump must not show up in the result.
    for (const Row& row : rows) {
        ManualClock clock(kWatchStart);
        ClockJumpWatch watch(clock, clock);
        clock.advance(10 * 60'000);
        clock.jump(row.jumpMs);
        clock.advance(10 * 60'000);
        EXPECT_EQ(watch.take(), row.told) << row.jumpMs;
    }
}

TEST(ClockJumpWatch, AJumpIsToldOnceAndSmallStepsAddUp) {
    ManualClock clock(kWatchStart);
    ClockJumpWatch watch(clock, clock);
    clock.jump(-kHour);
    EXPECT_EQ(watch.take(), -kHour);
    clock.advance(kHour);
    EXPECT_EQ(watch.take(), std::nullopt);
    // Forty seconds stay untold but are not forgotten: the next forty bring the total to 80'000
    // ms. A told jump, by contrast, starts the count afresh.
    clock.jump(40'000);
    EXPECT_EQ(watch.take(), std::nullopt);
    clock.jump(40'000);
    EXPECT_EQ(watch.take(), 80'000);
}

} // namespace
} // namespace tiko::schedules
