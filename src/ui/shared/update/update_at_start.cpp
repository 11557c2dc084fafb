#include "update_at_start.h"

#include "host/events/event_names.h"
#include "ui/shared/page/page_surface.h"

namespace tiko::ui {

void announceUpdateAtStart(HostCommands& commands, host::EventBus& bus, PageLogger& log,
                           Lifetime::Token alive) {
    commands.invoke(
        pageCommand("check_for_update"), HostCommands::Json::object(),
        [&bus, &log, alive = std::move(alive)](Result<HostCommands::Json> result) {
            if (alive.expired()) {
                return;
            }
            if (result) {
                (void)bus.emit(events::kUpdateAvailable, result.value());
            } else {
                log.warn("Could not check for updates", PageError{"Error", result.error()});
                (void)bus.emit(events::kUpdateAvailable, false);
            }
        });
}

} // namespace tiko::ui
