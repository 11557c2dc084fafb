#pragma once

#include "ui/companion/animation/animation_player.h"
#include "ui/companion/animation/frame_cache.h"
#include "ui/shared/characters/loaded_character.h"

namespace tiko::ui {

// Turns a loaded character into clips whose frames are all decoded in `cache`. A catalogue pose
// without exactly 4 frames, or that loses any frame, is left out (its hand-timed sequence
// refers to frames by index); other clips keep the frames that loaded. Each clip becomes a group
// of the cache: idle and walk stay drawable, the others are packed until they are shown.
ClipSet prepareClips(const LoadedCharacter& character, FrameCache& cache, PageLogSink& sink);

// The clips a character is seldom without: their frames are always ready to draw.
bool isWarmClip(const std::string& name);

} // namespace tiko::ui
