#pragma once

#include "ui/shared/characters/character_manifest.h"
#include "ui/shared/displays/desktop_geometry.h"

#include <algorithm>
#include <cmath>

namespace tiko::ui {

// The character's box on screen: its frames at `scale`, each side rounded and kept within
// 16..2048 px (a side that is not a number counts as 16).
inline Size companionSize(const CharacterManifest& manifest, double scale) {
    constexpr double kMin = 16;
    constexpr double kMax = 2048;
    auto side = [&](double frame) {
        const double value = frame * scale;
        return std::isfinite(value) ? std::clamp(std::round(value), kMin, kMax) : kMin;
    };
    return {side(manifest.frameSize.width), side(manifest.frameSize.height)};
}

} // namespace tiko::ui
