#pragma once

#include "host/logging/logger.h"

namespace tiko::platform {

// The start-up policy step: the companion is always shown at start, there is no switch that
// marks a start at login and no stored setting is consulted, so it only records that it ran.
void applyStartupPolicy(log::Logger& logger);

} // namespace tiko::platform
