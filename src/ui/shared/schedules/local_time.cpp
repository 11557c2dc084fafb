/*
 * Converts between UTC milliseconds and local calendar fields, asking the zone only which offset
 * holds at an instant. Going to local time adds that offset and splits the sum into a day number
 * and a time of day. Going back has to try several offsets, because the right one depends on the
 * instant being sought.
 */
#include "local_time.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>

namespace tiko::schedules {
namespace {

constexpr std::int64_t kDayMs = 86'400'000;

// Plain division rounds towards zero. For -1 ms over a day it gives 0 with remainder -1, so the
// step down yields day -1, and toLocal is left with 86,399,999 ms of that day.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) {
        --q;
    }
    return q;
}

std::int64_t localMs(const LocalDateTime& l) {
    return daysFromCivil(l.year, l.month, l.day) * kDayMs + l.hour * 3'600'000LL +
           l.minute * 60'000LL + l.second * 1000LL + l.millisecond;
}

} // namespace

// Windows: windows_time_zone.cpp.
#ifndef _WIN32
std::int64_t SystemTimeZone::offsetMsAt(std::int64_t utcMs) const {
    const std::time_t seconds = static_cast<std::time_t>(floorDiv(utcMs, 1000));
    std::tm out{};
    if (localtime_r(&seconds, &out) == nullptr) {
        return 0;
    }
    return static_cast<std::int64_t>(out.tm_gmtoff) * 1000;
}
#endif

// Howard Hinnant's civil calendar algorithms.
std::int64_t daysFromCivil(int year, int month, int day) {
    // Years are counted from March so that a leap day comes last. January and February thus belong
    // to the year before: 1970-01-01 has y 1969, mp 10 and doy 306, and the result is 0.
    const std::int64_t y = static_cast<std::int64_t>(year) - (month <= 2 ? 1 : 0);
    const std::int64_t era = floorDiv(y, 400);
    const std::int64_t yoe = y - era * 400;
    const std::int64_t mp = (month + 9) % 12;
    const std::int64_t doy = (153 * mp + 2) / 5 + day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

LocalDateTime civilFromDays(std::int64_t days) {
    const std::int64_t z = days + 719468;
    const std::int64_t era = floorDiv(z, 146097);
    const std::int64_t doe = z - era * 146097;
    // Takes out the leap days before dividing by 365. On the last day of a cycle, 146096, this is
    // (146096 - 100 + 4 - 1) / 365 = 399; without the last term it would be 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    LocalDateTime out;
    out.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    out.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    out.year = static_cast<int>(yoe + era * 400 + (out.month <= 2 ? 1 : 0));
    return out;
}

LocalDateTime toLocal(std::int64_t utcMs, const LocalTimeZone& zone) {
    const std::int64_t local = utcMs + zone.offsetMsAt(utcMs);
    const std::int64_t days = floorDiv(local, kDayMs);
    std::int64_t rest = local - days * kDayMs;
    LocalDateTime out = civilFromDays(days);
    out.hour = static_cast<int>(rest / 3'600'000);
    rest %= 3'600'000;
    out.minute = static_cast<int>(rest / 60'000);
    rest %= 60'000;
    out.second = static_cast<int>(rest / 1000);
    out.millisecond = static_cast<int>(rest % 1000);
    return out;
}

std::int64_t fromLocal(const LocalDateTime& local, const LocalTimeZone& zone) {
    const std::int64_t wall = localMs(local);
    // Offsets a day either side cover any change near this wall time (offsets stay within
    // +/-14 h), and the offset at the first guess catches a change between them.
    const std::int64_t before = zone.offsetMsAt(wall - kDayMs);
    const std::int64_t after = zone.offsetMsAt(wall + kDayMs);
    const std::int64_t near = zone.offsetMsAt(wall - before);
    std::array<std::int64_t, 3> candidates = {wall - before, wall - after, wall - near};
    std::sort(candidates.begin(), candidates.end());
    for (const std::int64_t t : candidates) {
        // Keeps a candidate only if its own offset leads back to the wall time. With +2 h turning
        // to +1 h at 01:00 UTC, 02:30 fits both 00:30 and 01:30 UTC, and sorting puts 00:30 first.
        if (t + zone.offsetMsAt(t) == wall) {
            return t; // the earliest instant that shows this wall time
        }
    }
    return wall - before; // skipped: read with the offset in force before the change
}

LocalDateTime nextDay(const LocalDateTime& local) {
    // Going through the day number carries over month and year ends.
    LocalDateTime out = civilFromDays(daysFromCivil(local.year, local.month, local.day) + 1);
    out.hour = local.hour;
    out.minute = local.minute;
    out.second = local.second;
    out.millisecond = local.millisecond;
    return out;
}

std::string localDateText(std::int64_t utcMs, const LocalTimeZone& zone) {
    const LocalDateTime local = toLocal(utcMs, zone);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", local.year, local.month, local.day);
    return text;
}

} // namespace tiko::schedules
