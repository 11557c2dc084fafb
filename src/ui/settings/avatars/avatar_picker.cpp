/*
 * Runs the avatar grid: lists the avatars, takes choices and deletions, and decides which importer
 * shows. An action that goes through ends in draw, which rebuilds the tiles from avatars_ and the
 * current settings and then tells the listeners. Changes of artwork save a revision one higher
 * first and list the avatars again afterwards. While view_.busy is set, choose, remove and
 * openImporter do nothing.
 */
#include "avatar_picker.h"

#include <algorithm>

namespace tiko::ui::settings_avatars {
namespace {

// Built-in avatars have the twelve base slots; more means pose packs are installed.
constexpr std::size_t kBaseSlotCount = 12;

std::string tileLine(const AvatarListEntry& avatar) {
    const std::string poses = std::to_string(avatar.slotNames.size()) + " poses";
    if (avatar.origin == "user") {
        return "Yours · " + poses;
    }
    // Twelve slots read "Built in"; fifteen read "Built in · 15 poses".
    return avatar.slotNames.size() > kBaseSlotCount ? "Built in · " + poses : "Built in";
}

} // namespace

AvatarPicker::AvatarPicker(AvatarPickerPorts ports)
    : ports_(std::move(ports))
    , log_("CHARACTER", ports_.sink) {}

std::function<void()> AvatarPicker::subscribe(std::function<void()> listener) {
    return listeners_.add(std::move(listener));
}

void AvatarPicker::open() {
    view_.error.reset();
    relist();
}

// Sets an error when the listing fails but does not clear one when it works; a caller that wants
// an old message gone clears it first.
void AvatarPicker::relist() {
    auto listed = ports_.registry.listAfresh();
    if (listed.ok()) {
        avatars_ = std::move(listed).value();
    } else {
        log_.error("Could not list avatars", listed.error());
        // The built-in avatars can still be worn.
        avatars_ = ports_.registry.list();
        view_.error = "Could not read the list of avatars.";
    }
    draw();
}

void AvatarPicker::choose(const std::string& id) {
    if (view_.busy || id == ports_.settings().character.characterId) {
        return;
    }
    ports_.save({{"character", {{"characterId", id}}}});
    // The mark is read back through ports_.settings(), so it moves only if the save has already
    // taken effect there.
    draw();
}

void AvatarPicker::remove(const std::string& id) {
    if (view_.busy || !AvatarRegistry::isUserAvatar(id)) {
        return;
    }
    // Drawn before the deletion, which runs within this call, so listeners can show the wait; the
    // flag also turns away a listener that calls back in.
    view_.busy = true;
    view_.error.reset();
    draw();
    const Status deleted = ports_.registry.deleteUserAvatar(id);
    view_.busy = false;
    if (!deleted.ok()) {
        view_.error = deleted.error();
        draw();
        return;
    }
    // Revision 4 becomes 5. When the deleted avatar was the chosen one, the default id goes into
    // the same patch, so one save covers both.
    settings::Json character{{"avatarRevision", revision() + 1}};
    if (ports_.settings().character.characterId == id) {
        character["characterId"] = kDefaultAvatarId;
    }
    ports_.save({{"character", character}});
    relist();
}

void AvatarPicker::openImporter(ImporterKind kind) {
    if (view_.busy) {
        return;
    }
    view_.importer = kind;
    view_.error.reset();
    draw();
}

void AvatarPicker::closeImporter() {
    view_.importer = ImporterKind::None;
    draw();
}

void AvatarPicker::avatarSaved(const std::string& id) {
    view_.importer = ImporterKind::None;
    // The id and the revision go in one save, before relist draws, so the new avatar's tile can be
    // marked as chosen in that drawing.
    ports_.save({{"character", {{"characterId", id}, {"avatarRevision", revision() + 1}}}});
    relist();
}

void AvatarPicker::posesChanged() {
    view_.importer = ImporterKind::None;
    ports_.save({{"character", {{"avatarRevision", revision() + 1}}}});
    relist();
}

double AvatarPicker::revision() const {
    return ports_.settings().character.avatarRevision;
}

void AvatarPicker::draw() {
    // Refers into the settings, so it must not be used after the listeners are told: one of them
    // may save and change it.
    const std::string& chosen = ports_.settings().character.characterId;
    view_.tiles.clear();
    for (const AvatarListEntry& avatar : avatars_) {
        view_.tiles.push_back({avatar.id, avatar.name, tileLine(avatar), avatar.thumbnailUrl,
                               avatar.id == chosen, avatar.origin == "user"});
    }
    const bool chosenListed = std::any_of(avatars_.begin(), avatars_.end(),
                                          [&](const AvatarListEntry& a) { return a.id == chosen; });
    // The chosen avatar if it is listed, otherwise the first one. With "a" and "b" listed and "c"
    // chosen, this is "a".
    view_.posesFor = chosenListed ? chosen : avatars_.empty() ? std::string() : avatars_.front().id;
    listeners_.tell();
}

} // namespace tiko::ui::settings_avatars
