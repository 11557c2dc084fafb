/*
 * Writes one informational log line and changes nothing else.
 */
#include "startup_policy.h"

namespace tiko::platform {

void applyStartupPolicy(log::Logger& logger) {
    logger.info(log::target::kPlatformWindows, "[APP] Windows startup policy applied");
}

} // namespace tiko::platform
