/*
 * Lets a test pin the process to one time zone and work out expected instants in milliseconds. The
 * guard changes TZ for the whole process, so what localMs returns depends on the guard alive at
 * that moment, while utcMs is plain arithmetic.
 */
#pragma once

#include "ui/shared/schedules/local_time.h"

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace tiko::testing {

// Switches the process's time zone for one test and back afterwards.
class ZoneGuard {
public:
    explicit ZoneGuard(const char* zone) {
        if (const char* old = std::getenv("TZ")) {
            // Copied, because the setenv below may invalidate the text getenv points to.
            old_ = old;
        }
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneGuard() {
        // Empty means TZ was unset, which differs from set to an empty text.
        if (old_) {
            setenv("TZ", old_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    ZoneGuard(const ZoneGuard&) = delete;
    ZoneGuard& operator=(const ZoneGuard&) = delete;

private:
    std::optional<std::string> old_;
};

inline std::int64_t utcMs(int y, int mo, int d, int h, int mi, int s = 0) {
    // The LL factors force 64-bit arithmetic: 25 days are already 2,160,000,000 ms, more than a
    // 32-bit int holds.
    return schedules::daysFromCivil(y, mo, d) * 86'400'000LL + h * 3'600'000LL + mi * 60'000LL +
           s * 1000LL;
}

// A wall-clock time in the current zone.
inline std::int64_t localMs(int y, int mo, int d, int h, int mi, int s = 0) {
    schedules::LocalDateTime l{y, mo, d, h, mi, s, 0};
    return schedules::fromLocal(l, schedules::SystemTimeZone{});
}

inline const char* const kZones[] = {"Europe/Berlin",       "America/New_York", "UTC",
                                     "Australia/Lord_Howe", "America/Santiago", "Asia/Beirut",
                                     "Asia/Kolkata"};

} // namespace tiko::testing
