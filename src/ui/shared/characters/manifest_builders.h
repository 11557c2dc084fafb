#pragma once

#include "base/result.h"
#include "ui/shared/characters/character_manifest.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tiko::ui {

// The manifests the importers write. Pure functions: same input, same document.

// Still avatar: one image per base slot, given as (slot, file extension).
Result<ManifestJson>
buildStillAvatarManifest(const std::string& directoryName, const std::string& displayName,
                         const std::vector<std::pair<std::string, std::string>>& images);

struct ContentBounds {
    double left, top, right, bottom; // in cell pixels
};

// Animated avatar from a 32-cell sheet (8 per row): rows idle, walk, wave, then single cells
// jump, fall, land, happy, surprised, drink, dragged, sleep. filled[i] tells whether cell i
// holds an image.
struct SheetAvatarInput {
    std::string directoryName;
    std::string displayName;
    int cellWidth = 0;
    int cellHeight = 0;
    std::array<bool, 32> filled{};
    std::optional<double> baseline;
    std::optional<ContentBounds> contentBounds;
};
Result<ManifestJson> buildSheetAvatarManifest(const SheetAvatarInput& input);

// Manifest patch of a pose pack; hasCell(pose, frame 0..3) tells whether a cell holds an image.
Result<ManifestJson> buildPosePackPatch(const std::string& packId,
                                        const std::function<bool(const std::string&, int)>& hasCell,
                                        int cellWidth, int cellHeight, bool forUserAvatar,
                                        PageLogger& log);

} // namespace tiko::ui
