#pragma once

#include "ui/companion/animation/sprite_frame.h"
#include "ui/companion/runtime/companion_scene.h"
#include "ui/shared/characters/character_manifest.h"

#include <functional>
#include <string>

class QPainter;

namespace tiko::ui {

// The decoded frame for a frame URL, or nullptr when it is not loaded.
using FrameLookup = std::function<const SpriteFrame*(const std::string& url)>;

// Paints one scene over whatever the painter already holds: the partner, the main character,
// the debug hitbox and the speech bubble. A character sliding through a screen edge is drawn
// shifted and tilted inside its own box and cut off at the box's edges. The partner is drawn
// with its own manifest, when one is given.
void paintScene(QPainter& painter, const CompanionScene& scene, const CharacterManifest& manifest,
                const FrameLookup& frames, const CharacterManifest* partnerManifest = nullptr);

} // namespace tiko::ui
