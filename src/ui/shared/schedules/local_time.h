#pragma once

#include <cstdint>
#include <string>

namespace tiko::schedules {

// The user's time zone, reduced to what the schedules need: the offset from UTC in force at
// an instant. Everything else (calendar dates, skipped and repeated hours) is derived from it
// here, so no platform routine decides how a non-existent local time is read.
class LocalTimeZone {
public:
    virtual ~LocalTimeZone() = default;
    virtual std::int64_t offsetMsAt(std::int64_t utcMs) const = 0;
};

// The process's zone: TZ and the system's zone database, or on Windows the zone set in Windows
// by its rules for each year (windows_time_zone.h).
class SystemTimeZone final : public LocalTimeZone {
public:
    std::int64_t offsetMsAt(std::int64_t utcMs) const override;
};

struct LocalDateTime {
    int year = 1970;
    int month = 1; // 1-12
    int day = 1;   // 1-31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    bool operator==(const LocalDateTime&) const = default;
};

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
std::int64_t daysFromCivil(int year, int month, int day);
LocalDateTime civilFromDays(std::int64_t days);

// The local calendar date and time of an instant.
LocalDateTime toLocal(std::int64_t utcMs, const LocalTimeZone& zone);

// The instant of a local date and time. A time that occurs twice (clocks turned back) gives
// its first occurrence; a time that is skipped (clocks turned forward) is read with the offset
// in force before the change, so it lands as far after the change as it was after the last
// existing time (02:30 on a 02:00 -> 03:00 night gives 03:30).
std::int64_t fromLocal(const LocalDateTime& local, const LocalTimeZone& zone);

// The same local time of day on the following calendar day.
LocalDateTime nextDay(const LocalDateTime& local);

// The local calendar date of an instant as "YYYY-MM-DD", the key of the host's daily count of
// AI calls.
std::string localDateText(std::int64_t utcMs, const LocalTimeZone& zone);

} // namespace tiko::schedules
