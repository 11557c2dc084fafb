/*
 * Lists, saves and deletes user avatars as folders below the application data folder. Every
 * command first gets its root folder and recovers what an interrupted run left there, for one name
 * through locate() or for all names when listing. A save then builds the complete new folder under
 * a staging name, checking each image on the way, and only afterwards swaps it into place. Each
 * step returns its error as a value, and the command adds its own wording and stops.
 */
#include "avatar_store.h"

#include "avatar_id.h"
#include "base/unicode/unicode_text.h"
#include "folder_swap.h"
#include "image_data.h"
#include "image_header.h"

namespace tiko::avatars {
// Lets the same staging code serve both avatars and pose packs while each keeps its own messages.
// The texts are joined directly to their neighbours, so leading and trailing spaces and colons
// belong to them. Both sets below are filled by position, so a new field needs a value at the same
// place in each.
struct AvatarStore::StagingTexts {
    const char* createFailed;    // followed by the error
    const char* manifestFailed;  // followed by the error
    const char* unsupportedType; // follows the quoted extension
    const char* decodeFailed;    // followed by the quoted slot
    const char* tooLarge;        // follows "The image for " and the quoted slot
    bool writeNamesSlot;         // "Could not write the image for {slot}: " or "...image: "
};

const AvatarStore::StagingTexts AvatarStore::kAvatarTexts = {
    "Could not create the pack directory: ",
    "Could not write the manifest: ",
    " is not a supported image type (use png, gif, webp, jpg)",
    "Could not decode the image for ",
    " is larger than 8 MB",
    true};
const AvatarStore::StagingTexts AvatarStore::kPoseTexts = {"Could not create staging directory: ",
                                                           "Could not write manifest patch: ",
                                                           " is not a supported image type",
                                                           "Could not decode image for ",
                                                           " is too large",
                                                           false};

AvatarStore::AvatarStore(Result<fs::path> appData, AvatarFiles& files, log::Logger& log)
    : appData_(std::move(appData))
    , files_(files)
    , log_(log) {}

void AvatarStore::logInfo(const std::string& message) {
    log_.info(log::target::kAvatars, message);
}

// A missing application data folder is reported here on each call rather than at construction. The
// root is created when needed, so listing avatars before any was saved gives an empty list instead
// of an error.
Result<fs::path> AvatarStore::root(const char* name) {
    if (!appData_.ok()) {
        return Result<fs::path>::failure("No app data directory: " + appData_.error());
    }
    const fs::path folder = appData_.value() / name;
    if (Status made = files_.createDirectories(folder); !made) {
        return Result<fs::path>::failure("Could not create " + utf8Path(folder) + ": " +
                                         made.error());
    }
    return folder;
}

// The name is validated before it becomes part of a path, so a refused name touches nothing on
// disk. Recovery runs before the caller looks at the folder, because one that was moved aside
// would otherwise seem to be missing.
Result<AvatarStore::Place> AvatarStore::locate(const std::string& nameText, const char* rootName) {
    const auto name = validate_avatar_id(nameText);
    if (!name) {
        return Result<Place>::failure(name.error());
    }
    auto folder = root(rootName);
    if (!folder) {
        return Result<Place>::failure(folder.error());
    }
    recoverFolder(files_, *folder, *name);
    return Place{*name, std::move(folder).value()};
}

// The avatar is handled first, so its error wins when both names are bad. By the time a pack id is
// refused, the root exists and the avatar's recovery has already run.
Result<AvatarStore::PackPlace> AvatarStore::locatePack(const std::string& avatarText,
                                                       const std::string& packIdText,
                                                       const char* rootName) {
    auto avatar = locate(avatarText, rootName);
    if (!avatar) {
        return Result<PackPlace>::failure(avatar.error());
    }
    auto packId = validate_avatar_id(packIdText);
    if (!packId) {
        return Result<PackPlace>::failure(packId.error());
    }
    return PackPlace{std::move(avatar).value(), std::move(packId).value()};
}

Status AvatarStore::stageFolder(const fs::path& staging, const std::vector<AvatarImage>& images,
                                const char* manifestName, const std::string& manifestText,
                                const StagingTexts& texts) {
    if (Status made = files_.createDirectories(staging); !made) {
        return Status::failure(texts.createFailed + made.error());
    }
    // The manifest is written only after all images were accepted and stored.
    Status staged = stageImages(staging, images, texts);
    if (staged) {
        if (Status written = files_.writeFile(staging / manifestName, manifestText); !written) {
            staged = Status::failure(texts.manifestFailed + written.error());
        }
    }
    // The result of the clean-up is dropped on purpose, so the caller sees the error that stopped
    // the staging.
    if (!staged) {
        (void)files_.removeAll(staging);
    }
    return staged;
}

// Stops at the first image that is refused or cannot be written. Files already written stay in the
// staging folder, which stageFolder() then removes as a whole.
Status AvatarStore::stageImages(const fs::path& staging, const std::vector<AvatarImage>& images,
                                const StagingTexts& texts) {
    for (const AvatarImage& image : images) {
        const auto slot = validate_avatar_id(image.slot);
        if (!slot) {
            return Status::failure(slot.error());
        }
        // Lowered before the test, so "PNG" is accepted as "png" and the stored file name gets the
        // lower-case form.
        const std::string extension = text::toLower(image.extension);
        if (!isSupportedExtension(extension)) {
            return Status::failure(inQuotes(extension) + texts.unsupportedType);
        }
        const std::string theImage = "The image for " + inQuotes(*slot);
        // Counted before decoding, so an oversized text costs no buffer of its size.
        if (!decodedSizeWithin(imagePayload(image.data), kMaxImageBytes)) {
            return Status::failure(theImage + texts.tooLarge);
        }
        const auto bytes = decode_image_data(image.data);
        if (!bytes) {
            return Status::failure(texts.decodeFailed + inQuotes(*slot) + ": " + bytes.error());
        }
        if (bytes->empty()) {
            return Status::failure(theImage + " is empty");
        }
        // Applies only when a size can be read from the header; without one the image goes on to
        // be written.
        if (const auto size = readImageSize(*bytes); size && !fitsImageLimits(*size)) {
            return Status::failure(theImage + " is " + std::to_string(size->width) + "x" +
                                   std::to_string(size->height) +
                                   " pixels; at most 4096 pixels on a side are allowed");
        }
        // Uses the trimmed slot, so the slot " idle " with the extension "PNG" is stored as
        // "idle.png".
        const fs::path file = staging / (*slot + "." + extension);
        if (Status written = files_.writeFile(file, *bytes); !written) {
            return Status::failure((texts.writeNamesSlot
                                        ? "Could not write the image for " + inQuotes(*slot) + ": "
                                        : std::string("Could not write image: ")) +
                                   written.error());
        }
    }
    return {};
}

Result<std::vector<UserAvatarEntry>> AvatarStore::listUserAvatars() {
    using Out = Result<std::vector<UserAvatarEntry>>;
    const auto names = listUserAvatarFolders();
    if (!names) {
        return Out::failure(names.error());
    }
    // Reading appData_ without a test is fine here, because listUserAvatarFolders() succeeds only
    // when it holds a folder.
    const fs::path avatars = appData_.value() / "avatars";
    std::vector<UserAvatarEntry> out;
    for (const std::string& name : names.value()) {
        // The explicit conversion matters on Windows, where a path built from a narrow string is
        // not read as UTF-8.
        const fs::path manifestFile = avatars / pathFromUtf8(name) / "character.json";
        const auto manifest = files_.readFile(manifestFile);
        // An avatar whose manifest is unreadable or not UTF-8 is left out without failing the
        // list. Its name still appears in listUserAvatarFolders().
        if (manifest && isUtf8(*manifest)) {
            out.push_back({name, utf8Path(avatars / pathFromUtf8(name)), *manifest,
                           files_.modifiedMs(manifestFile)});
        }
    }
    return out;
}

Result<std::vector<std::string>> AvatarStore::listUserAvatarFolders() {
    const auto avatars = root("avatars");
    if (!avatars) {
        return Result<std::vector<std::string>>::failure(avatars.error());
    }
    // An interrupted save may have left an avatar moved aside: it comes back before anyone
    // looks, so a name is never taken from an avatar that is only briefly out of sight.
    recoverFolders(files_, *avatars);
    return visibleFolders(files_, *avatars);
}

Result<UserAvatarEntry> AvatarStore::saveUserAvatar(const std::string& idText,
                                                    const std::string& manifest,
                                                    const std::vector<AvatarImage>& images) {
    using Out = Result<UserAvatarEntry>;
    const auto avatar = locate(idText, "avatars");
    if (!avatar) {
        return Out::failure(avatar.error());
    }
    const std::string& id = avatar->name;
    // Staging lies in the same root as the target, so moving it into place is a rename between
    // neighbours and not a copy.
    const fs::path staging = avatar->root / stagingName(id);
    if (Status staged = stageFolder(staging, images, "character.json", manifest, kAvatarTexts);
        !staged) {
        return Out::failure(staged.error());
    }
    const fs::path target = avatar->folder();
    FolderInstall install(files_, staging, target);
    if (Status placed = install.swapIn(); !placed) {
        (void)files_.removeAll(staging);
        return Out::failure("Could not install the pack: " + placed.error());
    }
    // Must follow a successful swapIn(), since the replaced folder may go only once the new one is
    // in place.
    install.finish();
    logInfo("[AVATAR] Saved user avatar " + inQuotes(id));
    // The time is read from the installed manifest, the same file listUserAvatars() asks, so both
    // report it alike.
    return UserAvatarEntry{id, utf8Path(target), manifest,
                           files_.modifiedMs(target / "character.json")};
}

// Because locate() recovers the name first, an avatar that an interrupted save had moved aside is
// found and deleted too, instead of coming back at the next listing. Deleting one that is not
// there succeeds and logs nothing, so the call can be repeated.
Status AvatarStore::deleteUserAvatar(const std::string& idText) {
    const auto avatar = locate(idText, "avatars");
    if (!avatar) {
        return Status::failure(avatar.error());
    }
    if (!files_.isDirectory(avatar->folder())) {
        return {};
    }
    if (Status removed = removeFolder(files_, avatar->folder()); !removed) {
        return Status::failure("Could not delete the pack: " + removed.error());
    }
    logInfo("[AVATAR] Deleted user avatar " + inQuotes(avatar->name));
    return {};
}

} // namespace tiko::avatars
