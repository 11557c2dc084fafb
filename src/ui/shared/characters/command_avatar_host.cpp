/*
 * Turns avatar-store calls into host commands and holds the caller until the reply is in. The
 * store methods all go through call(), which hands the command over and runs the wait function
 * until a reply is stored. Lists then pass through callForList and recordsOf, which turn a JSON
 * array into entries; saves and deletes keep only success or failure through asStatus. Other
 * events of the thread can run during the default wait, so a caller's state may have changed when
 * a method returns.
 */
#include "ui/shared/characters/command_avatar_host.h"

#include "ui/shared/page/page_surface.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <memory>
#include <optional>

namespace tiko::ui {
namespace {

using Json = HostCommands::Json;

// A missing or non-string field reads as empty text, so one bad field neither throws nor drops the
// record.
std::string textField(const Json& record, const char* key) {
    const auto it = record.find(key);
    return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The host sends milliseconds; the pages use the stamp only as text in frame URLs.
std::string stampField(const Json& record) {
    // A number becomes its digits (1700000000000 gives "1700000000000"); text is taken as it
    // stands, because dump() would put quotes around it.
    const auto it = record.find("modified");
    if (it == record.end()) {
        return "0";
    }
    return it->is_string() ? it->get<std::string>() : it->dump();
}

// Starts from an explicit array so that an empty list is sent as [] and not as null.
Json imagesJson(const std::vector<AvatarImage>& images) {
    Json out = Json::array();
    for (const AvatarImage& i : images) {
        out.push_back({{"slot", i.slot}, {"extension", i.extension}, {"data", i.data}});
    }
    return out;
}

// The records of a list answer that `convert` can read.
template <typename T, typename Convert>
Result<std::vector<T>> recordsOf(const Result<Json>& answer, Convert convert) {
    if (!answer) {
        return Result<std::vector<T>>::failure(answer.error());
    }
    std::vector<T> out;
    // Relies on callForList having checked for an array; an object would be walked value by value.
    for (const Json& record : answer.value()) {
        // A record the converter rejects is left out and the rest are kept, so the result can be
        // shorter than the answer.
        if (std::optional<T> read = convert(record)) {
            out.push_back(std::move(*read));
        }
    }
    return out;
}

Status asStatus(const Result<Json>& answer) {
    return answer ? Status() : Status::failure(answer.error());
}

} // namespace

// The commands object is held by reference and must outlive this host.
CommandAvatarHost::CommandAvatarHost(HostCommands& commands, WaitForReply wait)
    : commands_(commands)
    , wait_(std::move(wait)) {}

void CommandAvatarHost::waitInEventLoop(const std::function<bool()>& answered) {
    // A host that never answers must not hang the page: after the deadline the call fails.
    const QDeadlineTimer deadline(kReplyDeadlineMs);
    // The condition is tested before any event is processed, so a reply that came during invoke()
    // costs no wait.
    while (!answered() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(
            QEventLoop::WaitForMoreEvents | QEventLoop::ExcludeUserInputEvents, 100);
    }
}

Result<Json> CommandAvatarHost::call(const std::string& name, const Json& args) {
    // Shared with the reply, which may outlive this call should the host answer very late.
    auto answer = std::make_shared<std::optional<Result<Json>>>();
    commands_.invoke(name, args, [answer](Result<Json> r) { *answer = std::move(r); });
    // The condition borrows the local pointer, so a wait function must not keep it after
    // returning.
    wait_([&answer] { return answer->has_value(); });
    // An empty optional means no reply came in time; a refusal by the host is a reply too and goes
    // back with its own error.
    if (!answer->has_value()) {
        return Result<Json>::failure("The host did not answer \"" + name + "\"");
    }
    return std::move(**answer);
}

Result<Json> CommandAvatarHost::callForList(const std::string& name) {
    auto answer = call(name, Json::object());
    // Only a successful answer is checked for its type, so a failed call keeps its original error.
    if (answer && !answer->is_array()) {
        return Result<Json>::failure("The answer to " + name + " is not a list");
    }
    return answer;
}

Result<std::vector<UserAvatarEntry>> CommandAvatarHost::listUserAvatars() {
    return recordsOf<UserAvatarEntry>(callForList(pageCommand("list_user_avatars")),
                                      [](const Json& r) -> std::optional<UserAvatarEntry> {
                                          if (!r.is_object()) {
                                              return std::nullopt;
                                          }
                                          return UserAvatarEntry{
                                              textField(r, "id"), textField(r, "directory"),
                                              textField(r, "manifest"), stampField(r)};
                                      });
}

Result<std::vector<std::string>> CommandAvatarHost::listUserAvatarFolders() {
    return recordsOf<std::string>(callForList(pageCommand("list_user_avatar_folders")),
                                  [](const Json& name) -> std::optional<std::string> {
                                      if (!name.is_string()) {
                                          return std::nullopt;
                                      }
                                      return name.get<std::string>();
                                  });
}

Result<std::vector<PosePackEntry>> CommandAvatarHost::listAvatarPoses() {
    return recordsOf<PosePackEntry>(callForList(pageCommand("list_avatar_poses")),
                                    [](const Json& r) -> std::optional<PosePackEntry> {
                                        // value() below throws on anything but an object, so other
                                        // records are dropped first.
                                        if (!r.is_object()) {
                                            return std::nullopt;
                                        }
                                        // The manifest stays a JSON value, text or object, and is
                                        // null when absent; listUserAvatars takes text only.
                                        return PosePackEntry{
                                            textField(r, "avatarKey"), textField(r, "packId"),
                                            textField(r, "directory"), r.value("manifest", Json()),
                                            stampField(r)};
                                    });
}

Status CommandAvatarHost::saveUserAvatar(const std::string& id, const std::string& manifest,
                                         const std::vector<AvatarImage>& images) {
    return asStatus(call(pageCommand("save_user_avatar"),
                         {{"id", id}, {"manifest", manifest}, {"images", imagesJson(images)}}));
}

Status CommandAvatarHost::deleteUserAvatar(const std::string& id) {
    return asStatus(call(pageCommand("delete_user_avatar"), {{"id", id}}));
}

Status CommandAvatarHost::saveAvatarPoses(const std::string& avatarId, const std::string& packId,
                                          const std::string& manifestPatch,
                                          const std::vector<AvatarImage>& images) {
    return asStatus(call(pageCommand("save_avatar_poses"), {{"avatarId", avatarId},
                                                            {"packId", packId},
                                                            {"manifestPatch", manifestPatch},
                                                            {"images", imagesJson(images)}}));
}

Status CommandAvatarHost::deleteAvatarPoses(const std::string& avatarId,
                                            const std::string& packId) {
    return asStatus(
        call(pageCommand("delete_avatar_poses"), {{"avatarId", avatarId}, {"packId", packId}}));
}

} // namespace tiko::ui
