#pragma once

#include "ui/shared/schedules/local_time.h"

#include <cstdint>

namespace tiko::test {

// Local time is UTC, whatever the machine's zone.
struct UtcZone final : schedules::LocalTimeZone {
    std::int64_t offsetMsAt(std::int64_t) const override { return 0; }
};

} // namespace tiko::test
