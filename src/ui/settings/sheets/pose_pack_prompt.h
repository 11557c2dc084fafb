#pragma once

#include "base/result.h"
#include "ui/shared/characters/pose_catalogue.h"

#include <string>
#include <string_view>

namespace tiko::ui::sheets {

// The prompt for a pose-pack sheet (always asked for in the "8x4" layout) of the pack `packId`
// for an avatar, given a reference image of it. Fails with "Unknown pose pack id: {id}".
Result<std::string> buildPosePackPrompt(std::string_view packId, std::string_view avatarName,
                                        std::string_view notes);

// How a pose plays, for the model to time its frames: "1 → 2 → 3 → 4; frame holds 0.4s, …;
// repeat from sequence step 2; exit through frame(s) 4; exit holds 0.8s". Without a playback
// record: "Play frames 1–4 once and hold frame 4."
std::string playbackPolicyText(const PosePlayback* playback);

} // namespace tiko::ui::sheets
