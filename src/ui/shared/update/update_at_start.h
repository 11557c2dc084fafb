#pragma once

#include "host/events/event_bus.h"
#include "ui/shared/logger/page_logger.h"
#include "ui/shared/page/host_commands.h"

#include <memory>

namespace tiko::ui {

// The companion page's one check at start: asks the host whether a newer version is out and
// tells every window the answer as "app:update-available". A check that fails is logged on `log`
// and told as false. Nothing is told once `alive` has gone.
void announceUpdateAtStart(HostCommands& commands, host::EventBus& bus, PageLogger& log,
                           std::weak_ptr<bool> alive);

} // namespace tiko::ui
