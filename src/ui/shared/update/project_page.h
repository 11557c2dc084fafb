#pragma once

#include "ui/shared/logger/page_logger.h"
#include "ui/shared/page/host_commands.h"
#include "ui/shared/page/lifetime.h"

#include <memory>

namespace tiko::ui {

// Asks the host to open the project's page in the browser, at its update section when `update`.
// A failure is logged on `log` while `alive` lasts.
void openProjectPage(HostCommands& commands, PageLogger& log, bool update, Lifetime::Token alive);

} // namespace tiko::ui
