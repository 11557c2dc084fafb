#include "ui/companion/animation/character_sprite.h"

#include "ui/shared/characters/pose_catalogue.h"

#include <QPainter>

namespace tiko::ui {

std::string clipSourceFacing(const std::string& clipName, const CharacterManifest& manifest) {
    return isCataloguePose(clipName) ? "right" : manifest.facing;
}

SpriteGeometry spriteGeometry(const CharacterManifest& manifest, double renderScale,
                              QPointF topLeft, const std::string& direction,
                              const std::optional<std::string>& sourceFacing) {
    SpriteGeometry g;
    const double w = manifest.frameSize.width * renderScale;
    const double h = manifest.frameSize.height * renderScale;
    g.box = QRectF(topLeft, QSizeF(w, h));
    g.hitbox = QRectF(topLeft.x() + manifest.hitbox.x * w, topLeft.y() + manifest.hitbox.y * h,
                      manifest.hitbox.width * w, manifest.hitbox.height * h);
    g.mirrored = direction != sourceFacing.value_or("right");
    return g;
}

void drawSprite(QPainter& painter, const SpriteGeometry& g, const QImage* frame, bool debug) {
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    if (frame && !frame->isNull()) {
        if (g.mirrored) {
            painter.translate(g.box.left() + g.box.right(), 0);
            painter.scale(-1, 1);
        }
        painter.drawImage(g.box, *frame);
    }
    painter.restore();
    if (debug) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, false);
        QColor line(255, 64, 128);
        line.setAlphaF(0.9);
        QColor fill(255, 64, 128);
        fill.setAlphaF(0.12);
        painter.setPen(QPen(line, 1));
        painter.setBrush(fill);
        painter.drawRect(g.hitbox.adjusted(0.5, 0.5, -0.5, -0.5));
        painter.restore();
    }
}

} // namespace tiko::ui
