/*
 * Checks that a sprite frame cut down to its visible part loses nothing. The first test sets
 * single pixels and checks the cut's offset, size and content. The second draws a synthetic figure
 * twice, once as a whole frame with a plain painter and once trimmed through drawSprite, and
 * compares the two canvases pixel by pixel. Both drawings use the same geometry, so a difference
 * comes from the trimming or from the way the piece is placed.
 */
#include "ui/companion/animation/character_sprite.h"
#include "ui/companion/animation/sprite_frame.h"

#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace tiko::ui;

namespace {

// A soft-edged figure off the centre of an otherwise empty frame, like a character's.
QImage figure(QSize size, QRect body) {
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 160, 90));
    p.drawEllipse(body);
    p.setBrush(QColor(250, 200, 30, 180));
    // The half-transparent block covers the middle third of the body. For a body of 60 by 70 at
    // (30, 50) it is 20 by 33 at (50, 52), which puts a second colour and a partial alpha inside
    // the outline.
    p.drawRect(body.adjusted(body.width() / 3, 2, -body.width() / 3, -body.height() / 2));
    return img;
}

// Gives the largest gap in a single channel, alpha included, not a sum or a mean, so one wrong
// pixel is enough to show. Both images must have the same size, because the loops follow the first
// one.
int largestDifference(const QImage& a, const QImage& b) {
    int worst = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    }
    return worst;
}

TEST(SpriteFrame, KeepsTheVisiblePixelsWithATransparentMargin) {
    QImage frame(64, 48, QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::transparent);
    frame.setPixel(10, 20, qRgba(255, 0, 0, 255));
    // A faint pixel with alpha 40 still counts as visible and must widen the cut.
    frame.setPixel(30, 25, qRgba(0, 0, 40, 40));
    const SpriteFrame t = trimmedFrame(frame);
    EXPECT_EQ(t.fullSize, QSize(64, 48));
    // The visible pixels span x 10..30 and y 20..25. A margin of 2 on each side moves the corner
    // to (8, 18) and makes the size 21 + 4 by 6 + 4, so the red pixel ends up at (2, 2).
    EXPECT_EQ(t.offset, QPoint(8, 18));
    EXPECT_EQ(t.image.size(), QSize(25, 10));
    EXPECT_EQ(t.image.pixel(2, 2), qRgba(255, 0, 0, 255));
    EXPECT_EQ(qAlpha(t.image.pixel(0, 0)), 0);

    // At the frame's edges the margin is cut off; nothing visible is lost.
    QImage corner = frame;
    corner.fill(Qt::transparent);
    corner.setPixel(0, 47, qRgba(255, 255, 255, 255));
    const SpriteFrame c = trimmedFrame(corner);
    EXPECT_EQ(c.offset, QPoint(0, 45));
    // One pixel with its margin would be 5 by 5, but two columns and two rows fall outside the
    // frame.
    EXPECT_EQ(c.image.size(), QSize(3, 3));
    EXPECT_EQ(c.image.pixel(0, 2), qRgba(255, 255, 255, 255));

    QImage empty = frame;
    empty.fill(Qt::transparent);
    // A frame with nothing visible gives a null image yet still reports its full size.
    EXPECT_TRUE(trimmedFrame(empty).image.isNull());
    EXPECT_EQ(trimmedFrame(empty).fullSize, QSize(64, 48));

    QImage opaque(8, 8, QImage::Format_RGB32);
    opaque.fill(Qt::gray);
    EXPECT_EQ(trimmedFrame(opaque).image.size(), QSize(8, 8));
}

// The trimmed piece, drawn where it lies in the box, must look exactly like the whole frame
// drawn with smooth scaling, whatever the scale, position and direction.
TEST(SpriteFrame, DrawsLikeTheWholeFrame) {
    const QImage whole = figure(QSize(128, 128), QRect(30, 50, 60, 70));
    const SpriteFrame trimmed = trimmedFrame(whole);
    // The piece must be well under half of the frame, or the test would only compare the whole
    // frame with itself.
    ASSERT_LT(trimmed.image.width() * trimmed.image.height(), 128 * 128 / 2);
    CharacterManifest m;
    m.frameSize = {256, 256};
    struct Case {
        double renderScale;
        QPointF topLeft;
        const char* direction;
        int tolerance; // a scaled draw may round one step differently
    };
    const Case cases[] = {
        {0.5, {12, 8}, "right", 0},  {0.5, {12, 8}, "left", 0}, {0.5, {12.5, 8.25}, "right", 2},
        {0.625, {3, 5}, "right", 2}, {0.3, {0, 0}, "left", 2},  {0.75, {7.5, 1}, "left", 2},
    };
    for (const Case& c : cases) {
        const SpriteGeometry g = spriteGeometry(m, c.renderScale, c.topLeft, c.direction, {});
        QImage expected(200, 200, QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::transparent);
        {
            QPainter p(&expected);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            // Maps x to left + right - x, which flips the picture without moving its box: with
            // edges at 12 and 140, x = 12 lands on 140.
            if (g.mirrored) {
                p.translate(g.box.left() + g.box.right(), 0);
                p.scale(-1, 1);
            }
            p.drawImage(g.box, whole);
        }
        QImage drawn(200, 200, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        {
            QPainter p(&drawn);
            // No render hint or flip is set on this painter, so drawSprite has to bring both
            // itself. The inner block ends the painter before the image is read.
            drawSprite(p, g, &trimmed, false);
        }
        EXPECT_LE(largestDifference(expected, drawn), c.tolerance)
            << "scale " << c.renderScale << " at " << c.topLeft.x() << "," << c.topLeft.y()
            << " facing " << c.direction;
    }
}

} // namespace
