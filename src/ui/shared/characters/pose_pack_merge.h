#pragma once

#include "ui/shared/characters/avatar_host.h"
#include "ui/shared/characters/loaded_character.h"

#include <vector>

namespace tiko::ui {

// Adds the animations of installed pose packs to a built-in character. A pack never replaces
// an animation of the character's own manifest; of two packs bringing the same animation the
// later one wins. Each patch animation is checked with the manifest's rules (pack paths, fps,
// loop) and skipped when bad, and its frames resolve only to files directly inside that
// pack's own folder, so a pack can neither take over a built-in frame nor reach outside.
LoadedCharacter mergePosePacks(LoadedCharacter character, const std::vector<PosePackEntry>& packs,
                               PageLogger& log);

} // namespace tiko::ui
