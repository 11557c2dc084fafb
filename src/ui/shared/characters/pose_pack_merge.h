#pragma once

#include "ui/shared/characters/avatar_host.h"
#include "ui/shared/characters/loaded_character.h"

#include <optional>
#include <vector>

namespace tiko::ui {

// Adds the animations of installed pose packs to a built-in character. A pack never replaces
// an animation of the character's own manifest; of two packs bringing the same animation the
// later one wins. Each patch animation is checked with the manifest's rules (pack paths, fps,
// loop) and skipped when bad, and its frames resolve only to files directly inside that
// pack's own folder, so a pack can neither take over a built-in frame nor reach outside.
// A pack's manifest patch, stored as text or as a value; none when it is not JSON or nests
// deeper than can be walked safely.
std::optional<ManifestJson> posePackPatch(const PosePackEntry& record);

LoadedCharacter mergePosePacks(LoadedCharacter character, const std::vector<PosePackEntry>& packs,
                               PageLogger& log);

} // namespace tiko::ui
