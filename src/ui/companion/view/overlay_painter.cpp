#include "overlay_painter.h"

#include "bubble_painter.h"
#include "ui/companion/animation/character_sprite.h"

#include <QPainter>

namespace tiko::ui {
namespace {

// The sprite moves by `offset` box widths and turns about the middle of the box's bottom edge;
// the clip keeps whatever leaves the box from showing, which is what makes it look as if part of
// the character were already beyond the screen edge.
void drawEntering(QPainter& painter, const SpriteGeometry& geometry, const SpriteFrame* frame,
                  const Entrance& entrance) {
    const QRectF& box = geometry.box;
    const QPointF pivot(box.center().x(), box.bottom());
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
    painter.translate(entrance.offset * box.width(), 0);
    painter.translate(pivot);
    painter.rotate(entrance.tiltDegrees);
    painter.translate(-pivot);
    drawSprite(painter, geometry, frame, false);
    painter.restore();
}

void drawCharacter(QPainter& painter, const CharacterScene& c, const CharacterManifest& manifest,
                   const FrameLookup& frames) {
    const auto geometry = spriteGeometry(manifest, c.renderScale, QPointF(c.topLeft.x, c.topLeft.y),
                                         c.direction, c.sourceFacing);
    const SpriteFrame* frame = frames(c.frameUrl);
    painter.save();
    painter.setOpacity(c.opacity);
    if (c.entrance) {
        drawEntering(painter, geometry, frame, *c.entrance);
    } else {
        drawSprite(painter, geometry, frame, false);
    }
    painter.restore();
}

void drawHitbox(QPainter& painter, const Rect& h) {
    const QRectF box(h.x, h.y, h.width, h.height);
    painter.fillRect(box, QColor(255, 64, 128, int(255 * 0.12)));
    painter.setPen(QPen(QColor(255, 64, 128, int(255 * 0.9)), 1));
    painter.drawRect(box.adjusted(0.5, 0.5, -0.5, -0.5));
}

} // namespace

void paintScene(QPainter& painter, const CompanionScene& scene, const CharacterManifest& manifest,
                const FrameLookup& frames, const CharacterManifest* partnerManifest) {
    if (scene.partner && partnerManifest && !scene.partner->frameUrl.empty()) {
        drawCharacter(painter, *scene.partner, *partnerManifest, frames);
    }
    if (scene.main && !scene.main->frameUrl.empty()) {
        drawCharacter(painter, *scene.main, manifest, frames);
    }
    if (scene.debugHitbox) {
        drawHitbox(painter, *scene.debugHitbox);
    }
    if (scene.bubble) {
        drawBubble(painter, *scene.bubble);
    }
}

} // namespace tiko::ui
