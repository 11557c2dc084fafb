#pragma once

#include "avatar_records.h"
#include "base/result.h"
#include "host/commands/command_dispatcher.h"
#include "host/logging/logger.h"

#include <filesystem>
#include <vector>

namespace tiko::avatars {

struct AvatarCommandContext {
    // The application data folder, or why it could not be found.
    Result<std::filesystem::path> appDataDir;
    // Where "[AVATAR]" records go; none drops them.
    log::Logger* logger = nullptr;
};

// The `images` argument: objects {slot, extension, data} or three-element arrays. Throws
// host::ArgumentError for anything else.
std::vector<AvatarImage> readAvatarImages(const host::CommandArgs& args);

// "list_user_avatars", "list_user_avatar_folders", "save_user_avatar", "delete_user_avatar",
// "list_avatar_poses", "save_avatar_poses", "delete_avatar_poses".
void registerAvatarCommands(host::CommandDispatcher& dispatcher,
                            const AvatarCommandContext& context);

} // namespace tiko::avatars
