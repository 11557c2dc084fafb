#pragma once

#include "ui/shared/characters/character_manifest.h"

#include <functional>
#include <string>
#include <string_view>

namespace tiko::ui {

// Gives the URL of a frame path of the character.
using FrameResolver = std::function<std::string(std::string_view path)>;

struct LoadedCharacter {
    CharacterManifest manifest;
    std::string origin; // "bundled" or "user"
    FrameResolver resolver;

    // One leading "/" is stripped before the path is resolved.
    std::string resolve(std::string_view path) const {
        if (!path.empty() && path.front() == '/') {
            path.remove_prefix(1);
        }
        return resolver ? resolver(path) : std::string();
    }
};

struct CharacterLoadError {
    static constexpr const char* name = "CharacterLoadError";
    std::string characterId;
    std::string message;
};

// Where a character comes from: a built-in id, or a user avatar record turned into a source
// by the registry (which carries the manifest text and the expected manifest id).
struct CharacterSource {
    std::string id;
    std::string origin; // "bundled" or "user"
    FrameResolver resolver;
    std::optional<std::string> manifestText;
    std::string expectedId;
};

} // namespace tiko::ui
