/*
 * Works out where a character's frame lands and paints it. clipSourceFacing tells which way a
 * clip's art faces, and spriteGeometry scales the manifest's frame size and hitbox and decides on
 * mirroring. drawSprite then draws the frame into that box and, with debug on, outlines the
 * hitbox. Both drawSprite forms end in the SpriteFrame one, which restores the painter's state
 * after use.
 */
#include "ui/companion/animation/character_sprite.h"

#include "ui/shared/characters/pose_catalogue.h"

#include <QPainter>
#include <cmath>

namespace tiko::ui {
namespace {

// Whether the image lands unflipped on whole device pixels at its own size. Smooth scaling then
// gives exactly the image's pixels, and drawing without it is a plain blend, many times cheaper.
// (A flipped smooth draw samples half a pixel off and blurs slightly; it is left as it is.)
bool pixelAligned(const QPainter& painter, const QRectF& target, QSize image) {
    const QTransform t = painter.deviceTransform();
    // QTransform types rise with complexity, so this rules out rotation, shear and projection; a
    // negative factor is a flip.
    if (t.type() > QTransform::TxScale || t.m11() <= 0 || t.m22() <= 0) {
        return false;
    }
    const QRectF device = t.mapRect(target);
    const auto whole = [](double v) { return std::abs(v - std::round(v)) < 1e-6; };
    return std::abs(device.width() - image.width()) < 1e-6 &&
           std::abs(device.height() - image.height()) < 1e-6 && whole(device.left()) &&
           whole(device.top());
}

} // namespace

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
    // Hitbox values are fractions of the frame: x 0.25 in a 200-wide box starts 50 to the right of
    // its left edge.
    g.hitbox = QRectF(topLeft.x() + manifest.hitbox.x * w, topLeft.y() + manifest.hitbox.y * h,
                      manifest.hitbox.width * w, manifest.hitbox.height * h);
    // Art with no stated facing counts as facing right.
    g.mirrored = direction != sourceFacing.value_or("right");
    return g;
}

void drawSprite(QPainter& painter, const SpriteGeometry& g, const QImage* frame, bool debug) {
    if (frame == nullptr) {
        // The cast selects the other overload, which can still draw the debug hitbox without a
        // picture.
        drawSprite(painter, g, static_cast<const SpriteFrame*>(nullptr), debug);
        return;
    }
    const SpriteFrame whole{*frame, QPoint(0, 0), frame->size()};
    drawSprite(painter, g, &whole, debug);
}

void drawSprite(QPainter& painter, const SpriteGeometry& g, const SpriteFrame* frame, bool debug) {
    painter.save();
    // An empty full size would make the scale factors below divide by zero.
    if (frame && !frame->image.isNull() && !frame->fullSize.isEmpty()) {
        if (g.mirrored) {
            // Together these map x to left + right - x, which flips within the box: in a box from
            // 100 to 300, 120 becomes 280.
            painter.translate(g.box.left() + g.box.right(), 0);
            painter.scale(-1, 1);
        }
        // The image may be only a part of the full frame, placed at its offset: a 400-wide frame
        // in a 200-wide box gives 0.5, so an offset of 40 lands 20 in.
        const double sx = g.box.width() / frame->fullSize.width();
        const double sy = g.box.height() / frame->fullSize.height();
        const QRectF target(g.box.left() + frame->offset.x() * sx,
                            g.box.top() + frame->offset.y() * sy, frame->image.width() * sx,
                            frame->image.height() * sy);
        painter.setRenderHint(QPainter::SmoothPixmapTransform,
                              !pixelAligned(painter, target, frame->image.size()));
        painter.drawImage(target, frame->image);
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
        // Pulled in by half a unit so that the 1-wide outline stays inside the hitbox.
        painter.drawRect(g.hitbox.adjusted(0.5, 0.5, -0.5, -0.5));
        painter.restore();
    }
}

} // namespace tiko::ui
