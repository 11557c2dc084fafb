/*
 * Replaces and removes folders by renames between a visible name and hidden companions in the same
 * parent. FolderInstall runs swapIn first and then either undo or finish, and the flag that swapIn
 * sets tells those two whether an old folder is waiting aside. The recovery functions need no
 * record of a stopped run: they tell from the companions still on disk how far it got.
 */
#include "folder_swap.h"

#include <array>

namespace tiko::avatars {
namespace {

constexpr std::string_view kStagingSuffix = ".incoming";
constexpr std::string_view kAsideSuffix = ".old";
constexpr std::string_view kDiscardSuffix = ".deleted";

std::string hidden(std::string_view name, std::string_view suffix) {
    std::string out = ".";
    out += name;
    out += suffix;
    return out;
}

// The {name} of a hidden companion, or empty for any other entry.
std::string companionOf(const std::string& entry) {
    if (entry.size() < 2 || entry.front() != '.') {
        return {};
    }
    for (const auto suffix : std::array{kStagingSuffix, kAsideSuffix, kDiscardSuffix}) {
        // The name between the dot and the suffix must have at least one character: ".a.old" gives
        // "a", while ".old" gives nothing. A name with a further dot in it, as in ".a.b.old", is
        // refused below.
        if (entry.size() > suffix.size() + 1 && entry.ends_with(suffix)) {
            std::string name = entry.substr(1, entry.size() - 1 - suffix.size());
            return name.find('.') == std::string::npos ? name : std::string();
        }
    }
    return {};
}

} // namespace

std::string stagingName(std::string_view name) {
    return hidden(name, kStagingSuffix);
}

std::string asideName(std::string_view name) {
    return hidden(name, kAsideSuffix);
}

std::string discardName(std::string_view name) {
    return hidden(name, kDiscardSuffix);
}

bool recoverFolder(AvatarFiles& files, const fs::path& parent, std::string_view name) {
    // Every step can be repeated, so a recovery that is itself cut short is finished by the next.
    const fs::path staging = parent / stagingName(name);
    const fs::path discard = parent / discardName(name);
    const fs::path aside = parent / asideName(name);
    const bool leftOver = files.exists(staging) || files.exists(discard) || files.exists(aside);
    if (!leftOver) {
        return false;
    }
    (void)files.removeAll(staging);
    (void)files.removeAll(discard);
    if (!files.exists(aside)) {
        return true;
    }
    const fs::path target = parent / std::string(name);
    // A folder at the target means the new version was already renamed in, so the old one is
    // surplus. No folder there means the run stopped between the two renames.
    if (files.exists(target)) {
        (void)files.removeAll(aside);
    } else {
        (void)files.rename(aside, target);
    }
    return true;
}

std::vector<std::string> recoverFolders(AvatarFiles& files, const fs::path& parent) {
    std::vector<std::string> recovered;
    const auto entries = files.list(parent);
    if (!entries.ok()) {
        return recovered;
    }
    // A name with two companions turns up twice here. The first recoverFolder call deals with
    // both, so the second normally finds nothing and the name is not added again.
    for (const fs::path& entry : entries.value()) {
        const std::string name = companionOf(utf8Path(entry));
        if (!name.empty() && recoverFolder(files, parent, name)) {
            recovered.push_back(name);
        }
    }
    return recovered;
}

FolderInstall::FolderInstall(AvatarFiles& files, fs::path staging, fs::path target)
    : files_(files)
    , staging_(std::move(staging))
    , target_(std::move(target))
    , aside_(target_.parent_path() / asideName(target_.filename().string())) {}

// Whatever sits at the aside name is removed, even when the target is missing, so recoverFolder
// must have run on this name before.
Status FolderInstall::swapIn() {
    (void)files_.removeAll(aside_);
    hadOld_ = files_.exists(target_);
    if (hadOld_) {
        if (Status moved = files_.rename(target_, aside_); !moved) {
            return moved;
        }
    }
    if (Status placed = files_.rename(staging_, target_); !placed) {
        if (hadOld_) {
            // Should this fail too, the next command on this name puts the old one back.
            (void)files_.rename(aside_, target_);
        }
        return placed;
    }
    return {};
}

// The new folder is renamed away rather than deleted in place, which frees the target name in one
// step for the old one. If that rename fails, both folders stay where they are.
void FolderInstall::undo() {
    const fs::path discard = target_.parent_path() / discardName(target_.filename().string());
    if (!files_.rename(target_, discard)) {
        return;
    }
    if (hadOld_) {
        (void)files_.rename(aside_, target_);
    }
    (void)files_.removeAll(discard);
}

void FolderInstall::finish() {
    if (hadOld_) {
        (void)files_.removeAll(aside_);
    }
}

// The result reports the rename alone; a failed removal afterwards still counts as success.
Status removeFolder(AvatarFiles& files, const fs::path& target) {
    const fs::path discard = target.parent_path() / discardName(target.filename().string());
    if (Status moved = files.rename(target, discard); !moved) {
        return moved;
    }
    (void)files.removeAll(discard);
    return {};
}

} // namespace tiko::avatars
