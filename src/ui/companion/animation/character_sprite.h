#pragma once

#include "ui/companion/animation/sprite_frame.h"
#include "ui/shared/characters/character_manifest.h"

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <optional>
#include <string>

class QPainter;

namespace tiko::ui {

// Where and how a character frame is drawn: the box (frame size × render scale, in logical
// pixels), the clickable hitbox inside it, and whether the frame is flipped.
struct SpriteGeometry {
    QRectF box;
    QRectF hitbox;
    bool mirrored = false;
};

// The way a clip's frames face: "right" for catalogue poses, the manifest's facing otherwise.
std::string clipSourceFacing(const std::string& clipName, const CharacterManifest& manifest);

// direction is where the character looks ("left" or "right"); sourceFacing defaults to "right".
SpriteGeometry spriteGeometry(const CharacterManifest& manifest, double renderScale,
                              QPointF topLeft, const std::string& direction,
                              const std::optional<std::string>& sourceFacing);

// Draws the frame into the box with smooth scaling, flipped when mirrored; with debug on, the
// hitbox is outlined and lightly filled. A trimmed frame lands where its piece lies in the box.
void drawSprite(QPainter& painter, const SpriteGeometry& geometry, const SpriteFrame* frame,
                bool debug);
void drawSprite(QPainter& painter, const SpriteGeometry& geometry, const QImage* frame, bool debug);

} // namespace tiko::ui
