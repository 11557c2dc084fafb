#pragma once

#include "character_look.h"

#include <string>
#include <vector>

namespace tiko::artgen {

// A character the program ships: its pack folder name, display name and look. All of them
// play the same animations with the same frame counts and timings.
struct BuiltInCharacter {
    std::string id;
    std::string name;
    CharacterLook look;
};

// In the order of the pack index; the first is the default avatar and the program's icon.
std::vector<BuiltInCharacter> builtInCharacters();

const BuiltInCharacter& tobble();

} // namespace tiko::artgen
