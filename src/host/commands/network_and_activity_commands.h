#pragma once

#include "command_dispatcher.h"
#include "host/ai/commands/ai_commands.h"
#include "host/update/update_commands.h"

namespace tiko::host {

// The AI commands: key store, daily usage, connection test and activity comments.
void registerAiCommands(CommandDispatcher& dispatcher, const ai::AiCommandContext& context);

// The version check, made by `runCheck` with `options`, and the project page.
void registerUpdateCommands(CommandDispatcher& dispatcher,
                            const update::VersionCheckOptions& options,
                            update::VersionCheckRunner runCheck);

// The foreground window (through the privacy filter), the display a full-screen window fills,
// and the installed-applications catalogue.
void registerActivityCommands(CommandDispatcher& dispatcher);

} // namespace tiko::host
