#pragma once

#include <cstdint>

namespace tiko::ui::sheets {

// What counts as drawn for histograms, emptiness and fragments: alpha above this.
inline constexpr int kOpaqueAlphaAbove = 16;
// What counts as drawn for content boxes: alpha at least this.
inline constexpr int kBoxAlphaAtLeast = 128;

inline constexpr double kDefaultTolerance = 72;
inline constexpr double kOptimizedTolerance = 96;
inline constexpr double kPaletteMergeDistance = 40;
inline constexpr int kPaletteLimit = 4;
// Below this share of opaque pixels an image or a cell counts as empty.
inline constexpr double kMinContentShare = 0.002;
inline constexpr int kMinCellSide = 8;
inline constexpr double kRowEmptyLineSearch = 0.45;
inline constexpr double kRowFallbackSearch = 0.15;
inline constexpr double kColumnSearch = 0.2;
inline constexpr int kMinColumnWidth = 4;
inline constexpr double kFragmentShare = 0.25;
// Green spill is only taken out this close (in pixels, either axis) to transparency: further
// in, green belongs to the character (green eyes, a green shirt).
inline constexpr int kHaloReach = 2;

inline bool isOpaque(std::uint8_t alpha) {
    return alpha > kOpaqueAlphaAbove;
}

} // namespace tiko::ui::sheets
