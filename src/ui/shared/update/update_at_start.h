#pragma once

#include "host/events/event_bus.h"
#include "ui/shared/logger/page_logger.h"
#include "ui/shared/page/host_commands.h"
#include "ui/shared/page/lifetime.h"

#include <cstdint>
#include <memory>

namespace tiko::ui {

// How long after its start the companion page checks: the check starts a process of its own,
// which would otherwise compete with the page's first frames and the saved state's loading.
inline constexpr std::int64_t kUpdateCheckDelayMs = 3000;

// The companion page's one check a start, made kUpdateCheckDelayMs after the page starts: asks
// the host whether a newer version is out and tells every window the answer as
// "app:update-available". A check that fails is logged on `log` and told as false. Nothing is
// told once `alive` has gone.
void announceUpdateAtStart(HostCommands& commands, host::EventBus& bus, PageLogger& log,
                           Lifetime::Token alive);

} // namespace tiko::ui
