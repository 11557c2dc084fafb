#pragma once

#include "host/avatars/avatar_commands.h"
#include "host_commands.h"
#include "network_and_activity_commands.h"

namespace tiko::host {

// Everything the command bodies need from the running host or the command tool.
struct CommandEnvironment {
    HostCommandServices host;
    ai::AiCommandContext ai{
        Result<std::filesystem::path>::failure("no data folder was given"), nullptr, {}};
    update::VersionCheckOptions update;
    // The program makes the check in a helper process; the command tool makes it itself.
    update::VersionCheckRunner checkForUpdate = update::check_for_update;
    avatars::AvatarCommandContext avatars{
        Result<std::filesystem::path>::failure("no data folder was given"), nullptr};
};

// Registers the whole command table.
void registerAllCommands(CommandDispatcher& dispatcher, const CommandEnvironment& environment);

} // namespace tiko::host
