/*
 * Checks the time arithmetic that alarms rest on: reading and writing times of day, turning day
 * numbers into dates and back, and finding the next instant at which a local time comes round.
 * nextOccurrence is tried on ordinary days and on days when the clocks change, with a zone guard
 * choosing the zone that SystemTimeZone reports. Results are compared as instants, so an hour that
 * is skipped or repeated cannot hide behind an equal clock reading.
 */
#include "schedules/zone_guard.h"
#include "ui/shared/schedules/time_of_day.h"

#include <cmath>
#include <gtest/gtest.h>

namespace tiko::schedules {
namespace {

using testing::utcMs;
using testing::ZoneGuard;

TEST(TimeOfDay, ParseFormatAndNormalise) {
    // Minutes after midnight: 7 * 60 + 5 = 425. The hour may have one or two digits and the
    // minutes need exactly two; spaces are accepted around the time but not inside it.
    EXPECT_EQ(parseTimeOfDay("7:05"), 425);
    EXPECT_EQ(parseTimeOfDay("  07:05 "), 425);
    EXPECT_EQ(parseTimeOfDay("0:00"), 0);
    EXPECT_EQ(parseTimeOfDay("23:59"), 1439);
    for (const char* bad : {"24:00", "7:5", "07:60", "", ":05", "123:00", "7:055", "a7:05", "07-05",
                            "7 :05", "+7:05"}) {
        EXPECT_FALSE(parseTimeOfDay(bad)) << bad;
    }
    EXPECT_EQ(formatTimeOfDay(425), "07:05");
    EXPECT_EQ(formatTimeOfDay(-1), "23:59");
    EXPECT_EQ(formatTimeOfDay(1440), "00:00");
    // Values are rounded to whole minutes and wrapped into 0 to 1439: 2880.4 becomes 2880, two
    // full days, and so 0. NaN and infinity have no place in the day and give 0.
    EXPECT_EQ(normalizeMinutes(-1), 1439);
    EXPECT_EQ(normalizeMinutes(2880.4), 0);
    EXPECT_EQ(normalizeMinutes(59.5), 60);
    EXPECT_EQ(normalizeMinutes(NAN), 0);
    EXPECT_EQ(normalizeMinutes(INFINITY), 0);
    EXPECT_EQ(toBase36(0), "0");
    EXPECT_EQ(toBase36(1718000000000), "lx8kuby8");
    EXPECT_EQ(toBase36(999999), "lflr");
}

TEST(LocalTime, CivilDaysRoundTrip) {
    // Starts far below zero and ends far above it, so that a division rounding the wrong way for
    // negative days would be noticed.
    for (std::int64_t d : {-719468LL, -1LL, 0LL, 11016LL, 19782LL, 2932896LL}) {
        const auto c = civilFromDays(d);
        EXPECT_EQ(daysFromCivil(c.year, c.month, c.day), d);
    }
    EXPECT_EQ(daysFromCivil(2024, 2, 29) + 1, daysFromCivil(2024, 3, 1));
}

// now and expected are instants, while atMinutes is counted from local midnight: 150 stands for
// 02:30.
struct DstCase {
    const char* zone;
    std::int64_t now;
    int atMinutes;
    std::int64_t expected;
    const char* why;
};

// A time that is skipped rings later by the length of the gap, and a time that occurs twice rings
// the first time. In Berlin on 27 October, 00:30 UTC is the first 02:30; asking again from that
// instant gives 01:30 UTC on the 28th, 25 hours on, and not the repeat one hour later.
TEST(NextOccurrence, SkippedAndRepeatedHoursInEachZone) {
    const DstCase cases[] = {
        {"Europe/Berlin", utcMs(2024, 3, 30, 10, 0), 150, utcMs(2024, 3, 31, 1, 30),
         "02:30 does not exist: rings at 03:30 CEST"},
        {"Europe/Berlin", utcMs(2024, 3, 31, 2, 0), 150, utcMs(2024, 4, 1, 1, 30),
         "shifted time already past: next day keeps 03:30"},
        {"Europe/Berlin", utcMs(2024, 4, 1, 1, 30), 150, utcMs(2024, 4, 2, 0, 30),
         "after that firing: back to 02:30"},
        {"Europe/Berlin", utcMs(2024, 10, 26, 20, 0), 150, utcMs(2024, 10, 27, 0, 30),
         "02:30 twice: the first (CEST)"},
        {"Europe/Berlin", utcMs(2024, 10, 27, 0, 30), 150, utcMs(2024, 10, 28, 1, 30),
         "after the first 02:30 comes the next day's"},
        {"America/New_York", utcMs(2024, 3, 9, 15, 0), 150, utcMs(2024, 3, 10, 7, 30),
         "02:30 skipped: 03:30 EDT"},
        {"America/New_York", utcMs(2024, 11, 2, 15, 0), 90, utcMs(2024, 11, 3, 5, 30),
         "01:30 twice: the first (EDT)"},
        {"America/New_York", utcMs(2024, 11, 3, 5, 30), 90, utcMs(2024, 11, 4, 6, 30),
         "then 01:30 EST the next day"},
        {"Australia/Lord_Howe", utcMs(2024, 4, 6, 0, 0), 105, utcMs(2024, 4, 6, 14, 45),
         "half-hour change, 01:45 twice: first (+11)"},
        {"Australia/Lord_Howe", utcMs(2024, 4, 6, 14, 45), 105, utcMs(2024, 4, 7, 15, 15),
         "next day at +10:30"},
        {"Australia/Lord_Howe", utcMs(2024, 10, 5, 0, 0), 130, utcMs(2024, 10, 5, 15, 40),
         "02:10 skipped by half an hour: 02:40"},
        {"America/Santiago", utcMs(2024, 9, 7, 16, 0), 0, utcMs(2024, 9, 8, 4, 0),
         "midnight skipped: rings at 01:00"},
        {"America/Santiago", utcMs(2024, 4, 6, 16, 0), 1410, utcMs(2024, 4, 7, 2, 30),
         "23:30 twice across the turned-back midnight: the first"},
        {"America/Santiago", utcMs(2024, 4, 7, 2, 30), 1410, utcMs(2024, 4, 8, 3, 30),
         "then the next day's 23:30, not the repeat"},
        {"Asia/Beirut", utcMs(2024, 3, 30, 10, 0), 30, utcMs(2024, 3, 30, 22, 30),
         "00:30 skipped at midnight: 01:30"},
        {"UTC", utcMs(2024, 6, 1, 10, 0), 600, utcMs(2024, 6, 2, 10, 0),
         "the same minute counts as past"},
        {"UTC", utcMs(2024, 12, 31, 23, 59), 0, utcMs(2025, 1, 1, 0, 0), "across midnight"},
    };
    for (const auto& c : cases) {
        // Has to live through the call below, because SystemTimeZone is given no zone of its own.
        ZoneGuard zone(c.zone);
        EXPECT_EQ(nextOccurrence(c.atMinutes, c.now, SystemTimeZone{}), c.expected)
            << c.zone << ": " << c.why;
    }
}

TEST(NextOccurrence, PlainDaysInEveryZone) {
    for (const char* name : testing::kZones) {
        ZoneGuard zone(name);
        const SystemTimeZone tz;
        const auto now = testing::localMs(2024, 6, 12, 14, 7);
        EXPECT_EQ(nextOccurrence(15 * 60 + 10, now, tz), testing::localMs(2024, 6, 12, 15, 10))
            << name;
        // The current minute is already past, so 14:07 asked for at 14:07 means tomorrow, as does
        // midnight below. This is what stops an alarm from being scheduled again for the instant
        // at which it has just rung.
        EXPECT_EQ(nextOccurrence(14 * 60 + 7, now, tz), testing::localMs(2024, 6, 13, 14, 7))
            << name;
        EXPECT_EQ(nextOccurrence(0, now, tz), testing::localMs(2024, 6, 13, 0, 0)) << name;
        const auto local = toLocal(now, tz);
        EXPECT_EQ(local, (LocalDateTime{2024, 6, 12, 14, 7, 0, 0})) << name;
    }
}

} // namespace
} // namespace tiko::schedules
