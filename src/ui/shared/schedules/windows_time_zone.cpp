#include "windows_time_zone.h"

#include <optional>

namespace tiko::schedules {
namespace {

constexpr std::int64_t kMsPerDay = 86'400'000;
// FILETIME counts 100 ns from 1601-01-01 UTC.
constexpr std::int64_t kUnixEpochFrom1601Ms = 11'644'473'600'000;
constexpr std::int64_t kTicksPerMs = 10'000;
// The Gregorian calendar repeats every 400 years (146097 days, whole weeks), so a rule such as
// "the second Sunday of March" falls on the same day in every cycle.
constexpr std::int64_t kCycleMs = 146'097 * kMsPerDay;
// The years SYSTEMTIME holds, with a year to spare either side for the offset.
const std::int64_t kFirstMs = daysFromCivil(1602, 1, 1) * kMsPerDay;
const std::int64_t kEndMs = daysFromCivil(30827, 1, 1) * kMsPerDay;

std::int64_t intoConvertibleYears(std::int64_t utcMs) {
    if (utcMs < kFirstMs) {
        return utcMs + ((kFirstMs - utcMs) / kCycleMs + 1) * kCycleMs;
    }
    if (utcMs >= kEndMs) {
        return utcMs - ((utcMs - kEndMs) / kCycleMs + 1) * kCycleMs;
    }
    return utcMs;
}

TIME_ZONE_INFORMATION rulesFor(const DYNAMIC_TIME_ZONE_INFORMATION& zone, USHORT year) {
    TIME_ZONE_INFORMATION rules{};
    if (!zone.DynamicDaylightTimeDisabled) {
        DYNAMIC_TIME_ZONE_INFORMATION named = zone;
        if (GetTimeZoneInformationForYear(year, &named, &rules)) {
            return rules;
        }
    }
    rules.Bias = zone.Bias;
    rules.StandardDate = zone.StandardDate;
    rules.StandardBias = zone.StandardBias;
    rules.DaylightDate = zone.DaylightDate;
    rules.DaylightBias = zone.DaylightBias;
    return rules;
}

std::optional<SYSTEMTIME> toSystemTime(std::int64_t utcMs) {
    const auto ticks = static_cast<ULONGLONG>((utcMs + kUnixEpochFrom1601Ms) * kTicksPerMs);
    const FILETIME file{static_cast<DWORD>(ticks & 0xFFFF'FFFFu), static_cast<DWORD>(ticks >> 32)};
    SYSTEMTIME utc{};
    if (!FileTimeToSystemTime(&file, &utc)) {
        return std::nullopt;
    }
    return utc;
}

std::optional<SYSTEMTIME> localTime(const TIME_ZONE_INFORMATION& rules, const SYSTEMTIME& utc) {
    SYSTEMTIME local{};
    if (!SystemTimeToTzSpecificLocalTime(&rules, &utc, &local)) {
        return std::nullopt;
    }
    return local;
}

std::int64_t msOf(const SYSTEMTIME& t) {
    return daysFromCivil(t.wYear, t.wMonth, t.wDay) * kMsPerDay + t.wHour * 3'600'000LL +
           t.wMinute * 60'000LL + t.wSecond * 1000LL + t.wMilliseconds;
}

} // namespace

std::int64_t WindowsTimeZone::offsetMsAt(std::int64_t utcMs) const {
    const std::int64_t at = intoConvertibleYears(utcMs);
    const std::optional<SYSTEMTIME> utc = toSystemTime(at);
    if (!utc) {
        return 0;
    }
    std::optional<SYSTEMTIME> local = localTime(rulesFor(zone_, utc->wYear), *utc);
    // A zone's rules go by its own calendar: around New Year the local year is the other one.
    if (local && local->wYear != utc->wYear) {
        local = localTime(rulesFor(zone_, local->wYear), *utc);
    }
    return local ? msOf(*local) - at : 0;
}

std::int64_t SystemTimeZone::offsetMsAt(std::int64_t utcMs) const {
    DYNAMIC_TIME_ZONE_INFORMATION zone{};
    if (GetDynamicTimeZoneInformation(&zone) == TIME_ZONE_ID_INVALID) {
        return 0;
    }
    return WindowsTimeZone(zone).offsetMsAt(utcMs);
}

} // namespace tiko::schedules
