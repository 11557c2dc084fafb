/*
 * Checks the conversion between UTC instants and local time against real zones and hand-made
 * rules. Instants are written as UTC civil times and turned into milliseconds, so each expected
 * offset can be checked by hand. Zones come either from a registry key name or from transition
 * rules filled in directly, which covers both sources WindowsTimeZone can draw on. The last test
 * uses the zone of the running session instead, and is skipped when that is not New York's.
 */
#include "ui/shared/schedules/windows_time_zone.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <string_view>

namespace {

using tiko::schedules::daysFromCivil;
using tiko::schedules::fromLocal;
using tiko::schedules::LocalDateTime;
using tiko::schedules::SystemTimeZone;
using tiko::schedules::toLocal;
using tiko::schedules::WindowsTimeZone;

constexpr std::int64_t kMinuteMs = 60'000;

// The LL factors make each product 64 bits wide before the sum. Nothing is range-checked, so
// callers pass real calendar dates.
std::int64_t utcMs(int y, int mo, int d, int h, int mi, int s = 0) {
    return daysFromCivil(y, mo, d) * 86'400'000LL + h * 3'600'000LL + mi * 60'000LL + s * 1000LL;
}

// A zone of the registry, by its key name: its rules come from the registry's entry.
DYNAMIC_TIME_ZONE_INFORMATION named(const wchar_t* key) {
    DYNAMIC_TIME_ZONE_INFORMATION zone{};
    // copy() adds no terminator. Stopping one short of the array leaves the last zero of the
    // value-initialised struct in place, so the key stays terminated even if it had to be cut.
    std::wstring_view(key).copy(zone.TimeZoneKeyName, std::size(zone.TimeZoneKeyName) - 1);
    return zone;
}

// Transition rules as TIME_ZONE_INFORMATION spells them: the DAY-th DAY_OF_WEEK of MONTH (5:
// the last) at HOUR local time.
SYSTEMTIME rule(WORD month, WORD dayOfWeek, WORD day, WORD hour) {
    // wYear stays 0, which marks a rule that recurs yearly; with a year set, Windows reads the
    // date as a single occasion. Day of week 0 is Sunday.
    SYSTEMTIME t{};
    t.wMonth = month;
    t.wDayOfWeek = dayOfWeek;
    t.wDay = day;
    t.wHour = hour;
    return t;
}

TEST(WindowsTimeZone, OffsetsByTheRulesOfEachYear) {
    struct Row {
        const wchar_t* zone;
        std::int64_t utc;
        // Minutes to add to UTC, the opposite sign of a Windows Bias: New York's winter is -300
        // here and 300 there.
        int offsetMinutes;
        const char* why;
    };
    // Changes are given in UTC. New York's spring change at 02:00, still at -300, is 07:00 UTC,
    // and the autumn one at 02:00, still at -240, is 06:00 UTC. In Sydney 03:00 on 7 April at +660
    // is 16:00 UTC on 6 April. The New Year row is 00:30 on 1 January 2025 local time, so the UTC
    // year and the local year differ.
    const Row rows[] = {
        {L"Eastern Standard Time", utcMs(2024, 1, 15, 12, 0), -300, "winter"},
        {L"Eastern Standard Time", utcMs(2024, 7, 15, 12, 0), -240, "summer"},
        {L"Eastern Standard Time", utcMs(2024, 3, 10, 6, 59, 59), -300, "a second before 02:00"},
        {L"Eastern Standard Time", utcMs(2024, 3, 10, 7, 0), -240, "clocks forward at 02:00"},
        {L"Eastern Standard Time", utcMs(2024, 11, 3, 5, 59, 59), -240, "a second before 02:00"},
        {L"Eastern Standard Time", utcMs(2024, 11, 3, 6, 0), -300, "clocks back at 02:00"},
        {L"Eastern Standard Time", utcMs(2006, 3, 20, 12, 0), -300, "2006: summer from April"},
        {L"Eastern Standard Time", utcMs(2007, 3, 20, 12, 0), -240, "2007: summer from March"},
        {L"Eastern Standard Time", utcMs(2006, 10, 31, 12, 0), -300, "2006: to October's end"},
        {L"Eastern Standard Time", utcMs(2007, 10, 31, 12, 0), -240, "2007: into November"},
        {L"Eastern Standard Time", utcMs(1950, 1, 15, 12, 0), -300, "before 1970"},
        {L"Eastern Standard Time", utcMs(2100, 7, 1, 12, 0), -240, "after 2038"},
        {L"Eastern Standard Time", utcMs(1000, 7, 1, 12, 0), -240, "before 1601"},
        {L"Eastern Standard Time", utcMs(40000, 1, 15, 12, 0), -300, "after 30827"},
        {L"AUS Eastern Standard Time", utcMs(2024, 1, 15, 12, 0), 660, "southern summer"},
        {L"AUS Eastern Standard Time", utcMs(2024, 7, 15, 12, 0), 600, "southern winter"},
        {L"AUS Eastern Standard Time", utcMs(2024, 4, 6, 15, 59, 59), 660, "before 03:00"},
        {L"AUS Eastern Standard Time", utcMs(2024, 4, 6, 16, 0), 600, "clocks back at 03:00"},
        {L"AUS Eastern Standard Time", utcMs(2024, 10, 5, 16, 0), 660, "clocks forward at 02:00"},
        {L"AUS Eastern Standard Time", utcMs(2024, 12, 31, 13, 30), 660, "already New Year"},
        {L"India Standard Time", utcMs(2024, 7, 15, 12, 0), 330, "half an hour"},
        {L"UTC", utcMs(2024, 7, 15, 12, 0), 0, "no offset"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(WindowsTimeZone(named(r.zone)).offsetMsAt(r.utc), r.offsetMinutes * kMinuteMs)
            << r.zone << ": " << r.why;
    }
}

TEST(WindowsTimeZone, FixedDatesWhenTheYearlyRulesAreOffOrMissing) {
    // Central European rules: summer from the last Sunday of March at 02:00 to the last Sunday
    // of October at 03:00.
    DYNAMIC_TIME_ZONE_INFORMATION fixed{};
    // Bias is added to local time to get UTC, so -60 means UTC+1, and the two biases together give
    // +120 minutes in summer. Both changes then fall at 01:00 UTC: 02:00 less one hour in March,
    // 03:00 less two in October.
    fixed.Bias = -60;
    fixed.DaylightBias = -60;
    fixed.DaylightDate = rule(3, 0, 5, 2);
    fixed.StandardDate = rule(10, 0, 5, 3);
    fixed.DynamicDaylightTimeDisabled = TRUE;
    const WindowsTimeZone europe(fixed);
    EXPECT_EQ(europe.offsetMsAt(utcMs(2024, 3, 31, 0, 59, 59)), 60 * kMinuteMs);
    EXPECT_EQ(europe.offsetMsAt(utcMs(2024, 3, 31, 1, 0)), 120 * kMinuteMs);
    EXPECT_EQ(europe.offsetMsAt(utcMs(2024, 10, 27, 0, 59, 59)), 120 * kMinuteMs);
    EXPECT_EQ(europe.offsetMsAt(utcMs(2024, 10, 27, 1, 0)), 60 * kMinuteMs);

    // What Windows reports when the user turns off the adjustment for daylight saving time.
    DYNAMIC_TIME_ZONE_INFORMATION noSummerTime = named(L"Eastern Standard Time");
    // The key name still leads to an entry with summer rules, but the flag must win. The
    // transition dates are left zero, which means no change, so July expects -300 and not -240.
    noSummerTime.Bias = 300;
    noSummerTime.DynamicDaylightTimeDisabled = TRUE;
    EXPECT_EQ(WindowsTimeZone(noSummerTime).offsetMsAt(utcMs(2024, 7, 15, 12, 0)),
              -300 * kMinuteMs);

    // Here the flag stays off, so the yearly rules are wanted but the key has none. The struct's
    // own Bias must serve: -330 gives +330 minutes.
    DYNAMIC_TIME_ZONE_INFORMATION unknown = named(L"No Such Zone");
    unknown.Bias = -330;
    EXPECT_EQ(WindowsTimeZone(unknown).offsetMsAt(utcMs(2024, 7, 15, 12, 0)), 330 * kMinuteMs);
}

TEST(WindowsTimeZone, EveryInstantGetsOneOfTheZonesOffsets) {
    const WindowsTimeZone newYork(named(L"Eastern Standard Time"));
    // At the lowest value, even adding a negative offset would overflow 64 bits. The test accepts
    // either offset, since it matters only that the answer is one the zone really has.
    for (const std::int64_t utc :
         {std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(),
          utcMs(1601, 1, 1, 0, 0), utcMs(30827, 12, 31, 23, 59)}) {
        const std::int64_t offset = newYork.offsetMsAt(utc);
        EXPECT_TRUE(offset == -300 * kMinuteMs || offset == -240 * kMinuteMs)
            << utc << ": " << offset;
    }
}

// tests/win32/CMakeLists.txt runs these tests with TZ=America/New_York, from which Wine sets
// the zone of the Windows session.
TEST(SystemTimeZone, FollowsTheZoneSetInWindows) {
    DYNAMIC_TIME_ZONE_INFORMATION zone{};
    ASSERT_NE(GetDynamicTimeZoneInformation(&zone), TIME_ZONE_ID_INVALID);
    // Building a wstring compares the text; the bare array against the literal would compare
    // addresses.
    if (std::wstring(zone.TimeZoneKeyName) != L"Eastern Standard Time") {
        GTEST_SKIP() << "the session's zone is not New York's";
    }
    const SystemTimeZone system;
    EXPECT_EQ(system.offsetMsAt(utcMs(2024, 1, 15, 12, 0)), -300 * kMinuteMs);
    EXPECT_EQ(system.offsetMsAt(utcMs(2024, 7, 15, 12, 0)), -240 * kMinuteMs);
    EXPECT_EQ(system.offsetMsAt(utcMs(2006, 3, 20, 12, 0)), -300 * kMinuteMs);

    // 07:00 UTC at -240 is 03:00, as the hour from 02:00 does not exist that day. Going back, the
    // skipped 02:30 is read at the old -300 and gives 07:30 UTC, which clocks show as 03:30. The
    // repeated 01:30 is read at -240 and gives 05:30 UTC; its second occurrence would be 06:30.
    EXPECT_EQ(toLocal(utcMs(2024, 3, 10, 7, 0), system), (LocalDateTime{2024, 3, 10, 3, 0, 0, 0}));
    // A skipped time lands as far after the change as it was after the last existing time.
    EXPECT_EQ(fromLocal(LocalDateTime{2024, 3, 10, 2, 30, 0, 0}, system),
              utcMs(2024, 3, 10, 7, 30));
    // A repeated time is its first occurrence, still in summer time.
    EXPECT_EQ(fromLocal(LocalDateTime{2024, 11, 3, 1, 30, 0, 0}, system),
              utcMs(2024, 11, 3, 5, 30));
}

} // namespace
