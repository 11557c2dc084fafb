/*
 * Fills one dispatcher with the program's command groups, handing a group just its own part of the
 * environment; a name registered twice keeps the later entry.
 */
#include "all_commands.h"

namespace tiko::host {

void registerAllCommands(CommandDispatcher& dispatcher, const CommandEnvironment& environment) {
    registerHostCommands(dispatcher, environment.host);
    registerAiCommands(dispatcher, environment.ai);
    registerUpdateCommands(dispatcher, environment.update, environment.checkForUpdate);
    registerActivityCommands(dispatcher);
    avatars::registerAvatarCommands(dispatcher, environment.avatars);
}

} // namespace tiko::host
