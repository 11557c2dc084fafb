/*
 * Connects the avatar commands to the avatar store. Each handler takes its arguments from the
 * call, builds a fresh store over the real disk, runs one store operation and answers with JSON or
 * with the error text. Malformed images throw while the arguments are being read, before a store
 * exists. Handlers hold their own copy of the context, but the logger it points to must outlive
 * them.
 */
#include "avatar_commands.h"

#include "avatar_store.h"

#include <array>
#include <memory>

namespace tiko::avatars {
namespace {

using host::CommandArgs;
using host::CommandResult;
using host::Json;

// One store per call: it holds nothing between calls, and the folders are read afresh.
class StoreOnDisk {
public:
    explicit StoreOnDisk(const AvatarCommandContext& context)
        : store_(context.appDataDir, files_, context.logger ? *context.logger : nothing_) {}
    AvatarStore* operator->() { return &store_; }

private:
    // The store keeps referring to the file interface, and to the null logger when no other is
    // given, so both are declared before it: members are built in this order and destroyed in
    // reverse.
    DiskAvatarFiles files_;
    log::NullLogger nothing_;
    AvatarStore store_;
};

// Reads an array image by position and an object image by name, so ["face", "png", "..."] and an
// object with the same three values give the same result. The index is not checked here; the
// caller has to make sure that an array holds three elements. The code relies on fail throwing, as
// value would still be null after a missing field.
std::string imageField(const CommandArgs& args, const Json& image, std::size_t index,
                       const char* name) {
    const Json* value = nullptr;
    if (image.is_array()) {
        value = &image[index];
    } else if (auto it = image.find(name); it != image.end()) {
        value = &*it;
    } else {
        args.fail("images", std::string("missing field `") + name + "`");
    }
    if (!value->is_string()) {
        args.fail("images",
                  "invalid type: " + host::describeJsonValue(*value) + ", expected a string");
    }
    return value->get<std::string>();
}

// Works for values that convert to JSON by themselves. Records with a toJson method go through
// recordList or are converted in their handler.
template <typename T>
CommandResult answer(const Result<T>& result) {
    return result ? CommandResult(Json(result.value())) : CommandResult::failure(result.error());
}

// Success carries no value here, so the answer is JSON null.
CommandResult answer(const Status& status) {
    return status ? CommandResult(Json()) : CommandResult::failure(status.error());
}

// Starting from an array makes an empty list come out as [] and not as null.
template <typename Entry>
Json recordList(const std::vector<Entry>& entries) {
    Json out = Json::array();
    for (const Entry& e : entries) {
        out.push_back(e.toJson());
    }
    return out;
}

} // namespace

// Judges only the JSON shape; slot names, image types and sizes are checked by the store. The
// first fault ends the reading, and an empty list is accepted.
std::vector<AvatarImage> readAvatarImages(const CommandArgs& args) {
    std::vector<AvatarImage> images;
    for (const Json& image : args.array("images")) {
        // Must come before the fields are read, because imageField would index past the end of a
        // shorter array.
        if (image.is_array() && image.size() != 3) {
            args.fail("images", "invalid length " + std::to_string(image.size()) +
                                    ", expected struct AvatarImage with 3 elements");
        }
        if (!image.is_array() && !image.is_object()) {
            args.fail("images", "invalid type: " + host::describeJsonValue(image) +
                                    ", expected struct AvatarImage");
        }
        AvatarImage read;
        read.slot = imageField(args, image, 0, "slot");
        read.extension = imageField(args, image, 1, "extension");
        read.data = imageField(args, image, 2, "data");
        images.push_back(std::move(read));
    }
    return images;
}

void registerAvatarCommands(host::CommandDispatcher& d, const AvatarCommandContext& context) {
    d.addSync("list_user_avatars", [context](const CommandArgs&) {
        // The store is a temporary that is gone after this statement. The result owns its strings,
        // so using it afterwards is fine.
        const auto listed = StoreOnDisk(context)->listUserAvatars();
        return listed ? CommandResult(recordList(listed.value()))
                      : CommandResult::failure(listed.error());
    });
    d.addSync("list_user_avatar_folders", [context](const CommandArgs&) {
        return answer(StoreOnDisk(context)->listUserAvatarFolders());
    });
    d.addSync("save_user_avatar", [context](const CommandArgs& a) {
        // Reading into locals fixes the order, so with several bad arguments the first one in this
        // sequence is reported. Written inside the call below, their order would be unspecified.
        const auto id = a.string("id");
        const auto manifest = a.string("manifest");
        const auto images = readAvatarImages(a);
        const auto saved = StoreOnDisk(context)->saveUserAvatar(id, manifest, images);
        return saved ? CommandResult(saved->toJson()) : CommandResult::failure(saved.error());
    });
    d.addSync("delete_user_avatar", [context](const CommandArgs& a) {
        return answer(StoreOnDisk(context)->deleteUserAvatar(a.string("id")));
    });
    d.addSync("list_avatar_poses", [context](const CommandArgs&) {
        // This listing gives a plain list rather than a result, so there is no failure to pass on.
        return CommandResult(recordList(StoreOnDisk(context)->listAvatarPoses()));
    });
    d.addSync("save_avatar_poses", [context](const CommandArgs& a) {
        const auto avatarId = a.string("avatarId");
        const auto packId = a.string("packId");
        const auto patch = a.string("manifestPatch");
        const auto images = readAvatarImages(a);
        const auto saved = StoreOnDisk(context)->saveAvatarPoses(avatarId, packId, patch, images);
        return saved ? CommandResult(saved->toJson()) : CommandResult::failure(saved.error());
    });
    d.addSync("delete_avatar_poses", [context](const CommandArgs& a) {
        const auto avatarId = a.string("avatarId");
        const auto packId = a.optionalString("packId");
        return answer(StoreOnDisk(context)->deleteAvatarPoses(avatarId, packId));
    });
}

} // namespace tiko::avatars
