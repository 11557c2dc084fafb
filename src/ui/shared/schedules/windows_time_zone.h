#pragma once

// Windows only: zones as Windows keeps them. SystemTimeZone on Windows is the zone set in
// Windows (GetDynamicTimeZoneInformation), read at every offset so that a change applies at once.

#include "local_time.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace tiko::schedules {

// A zone by Windows' own rules: those of each year from the registry's entry of the zone's key
// name, or the fixed transition dates in ZONE when its dynamic rules are turned off or it has no
// entry. Instants outside the years Windows converts (1601-30827) take the rules of the same day
// of a 400-year cycle inside them. Without a conversion the offset is 0.
class WindowsTimeZone final : public LocalTimeZone {
public:
    explicit WindowsTimeZone(const DYNAMIC_TIME_ZONE_INFORMATION& zone)
        : zone_(zone) {}
    std::int64_t offsetMsAt(std::int64_t utcMs) const override;

private:
    DYNAMIC_TIME_ZONE_INFORMATION zone_;
};

} // namespace tiko::schedules
