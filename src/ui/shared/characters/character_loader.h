#pragma once

#include "ui/shared/characters/avatar_host.h"
#include "ui/shared/characters/loaded_character.h"

#include <functional>
#include <variant>

namespace tiko::ui {

// Reads a file of a built-in pack by its resource path (":/characters/...").
using PackFileReader = std::function<Result<std::string>(const std::string& resourcePath)>;
Result<std::string> readResourceText(const std::string& resourcePath);

using CharacterLoadResult = std::variant<LoadedCharacter, CharacterLoadError>;

class CharacterLoader {
public:
    CharacterLoader(AvatarHost& host, PageLogSink& sink, PackFileReader reader = readResourceText);

    static CharacterSource builtInSource(const std::string& id);

    // Reads and validates the manifest; a built-in pack also takes in its installed pose packs.
    CharacterLoadResult load(const CharacterSource& source);

private:
    AvatarHost& host_;
    PageLogger log_;
    PackFileReader reader_;
};

} // namespace tiko::ui
