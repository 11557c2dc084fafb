#pragma once

#include "ui/shared/characters/avatar_host.h"
#include "ui/shared/page/host_commands.h"

#include <functional>

namespace tiko::ui {

// The avatar store reached through the host's named commands ("list_user_avatars",
// "save_avatar_poses", ...). AvatarHost answers at once while commands reply later, so each
// call waits for its reply.
class CommandAvatarHost final : public AvatarHost {
public:
    // Lets replies arrive until `answered` says this one is in.
    using WaitForReply = std::function<void(const std::function<bool()>& answered)>;

    explicit CommandAvatarHost(HostCommands& commands, WaitForReply wait = waitInEventLoop);

    // Runs the page thread's events meanwhile, leaving the user's input for later so that no
    // click lands in the middle of a save; gives up after kReplyDeadlineMs.
    static void waitInEventLoop(const std::function<bool()>& answered);
    static constexpr int kReplyDeadlineMs = 60'000;

    Result<std::vector<UserAvatarEntry>> listUserAvatars() override;
    Result<std::vector<std::string>> listUserAvatarFolders() override;
    Result<std::vector<PosePackEntry>> listAvatarPoses() override;
    Status saveUserAvatar(const std::string& id, const std::string& manifest,
                          const std::vector<AvatarImage>& images) override;
    Status deleteUserAvatar(const std::string& id) override;
    Status saveAvatarPoses(const std::string& avatarId, const std::string& packId,
                           const std::string& manifestPatch,
                           const std::vector<AvatarImage>& images) override;
    Status deleteAvatarPoses(const std::string& avatarId, const std::string& packId) override;

private:
    using Json = HostCommands::Json;
    Result<Json> call(const std::string& name, const Json& args);
    // The command's list answer, or the failure to get one.
    Result<Json> callForList(const std::string& name);

    HostCommands& commands_;
    WaitForReply wait_;
};

} // namespace tiko::ui
