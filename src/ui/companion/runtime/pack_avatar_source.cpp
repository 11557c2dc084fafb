/*
 * Turns an avatar id into decoded clips and a manifest in one synchronous pass: each path, failed
 * or not, calls `done` before loadAvatar returns, so callers must be ready for the answer inside
 * their own call.
 */
#include "pack_avatar_source.h"

#include "base/free_memory.h"
#include "ui/companion/animation/clip_preparation.h"
#include "ui/shared/characters/built_in_pack_pages.h"

#include <variant>

namespace tiko::ui {

void PackAvatarSource::loadAvatar(const std::string& id, Done done) {
    const std::optional<CharacterSource> source = registry_.resolve(id);
    if (!source) {
        done(Result<PreparedAvatar>::failure("Avatar \"" + id + "\" is not installed"));
        return;
    }
    auto loaded = loader_.load(*source);
    if (const auto* error = std::get_if<CharacterLoadError>(&loaded)) {
        done(Result<PreparedAvatar>::failure(error->message));
        return;
    }
    const LoadedCharacter& character = std::get<LoadedCharacter>(loaded);
    PreparedAvatar avatar;
    avatar.id = id;
    avatar.clips = prepareClips(character, cache_, sink_);
    avatar.manifest = character.manifest;
    // Every frame is decoded now; the pack's own bytes are not read again, and what decoding
    // them took is free.
    releaseBuiltInPackPages();
    returnFreedMemory();
    // Checked only after the pack pages and freed memory are given back, so that an avatar without
    // clips does not keep them either.
    if (avatar.clips.empty()) {
        done(Result<PreparedAvatar>::failure("Avatar \"" + id + "\" has no playable animation"));
        return;
    }
    done(std::move(avatar));
}

} // namespace tiko::ui
