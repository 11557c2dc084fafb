/*
 * Renders a scene with one solid red character into an image and counts pixels to see where an
 * entrance lets it appear. Each test passes an optional Entrance, a sideways shift in box widths
 * and a tilt in degrees, to the fixture's paint(). The result is then measured by area: inside
 * parts of the character's box, and outside it, where nothing may be painted. The numbers rely on
 * the sprite filling its box exactly when at rest.
 */
#include "support/widget_keyboard.h"
#include "ui/companion/view/overlay_painter.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace tiko::ui {
namespace {

// A square character drawn from a solid frame into the middle of a larger, empty picture, so
// that anything drawn outside its box shows.
struct EntranceCanvas : ::testing::Test {
    static constexpr int kSide = 40;
    // Within the 120 by 80 picture this leaves 40 pixels free on the left and right and 20 above
    // and below, room for any spill to show.
    const QRect box{40, 20, kSide, kSide};

    EntranceCanvas() {
        manifest.frameSize = {kSide, kSide};
        QImage solid(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
        solid.fill(Qt::red);
        frame = SpriteFrame{solid, QPoint(0, 0), solid.size()};
    }

    QImage paint(std::optional<Entrance> entrance) const {
        CompanionScene scene;
        scene.windowSize = {120, 80};
        scene.main = CharacterScene{
            "frame", {double(box.x()), double(box.y())}, 1, "right", "right", entrance};
        QImage image(120, 80, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined contents, so it is cleared before its alpha values can be
        // counted.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The lookup ignores the frame name and returns the fixture's own frame, which outlives
        // the call.
        paintScene(painter, scene, manifest, [this](const std::string&) { return &frame; });
        return image;
    }

    // The share of the pixels in `area` that are more than half opaque.
    static double coverage(const QImage& image, const QRect& area) {
        int painted = 0;
        // QRect::bottom() and right() are the last row and column inside the rectangle, hence <=
        // in both loops.
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                painted += qAlpha(image.pixel(x, y)) > 127 ? 1 : 0;
            }
        }
        return double(painted) / (area.width() * area.height());
    }

    // Everything painted outside the box, in pixels.
    double paintedOutsideBox(const QImage& image) const {
        // Multiplying a share by its area gives back a pixel count, so this is the painted total
        // minus the part inside the box.
        return coverage(image, image.rect()) * image.width() * image.height() -
               coverage(image, box) * box.width() * box.height();
    }

    QRect leftHalf() const { return QRect(box.left(), box.top(), box.width() / 2, box.height()); }
    QRect rightHalf() const { return leftHalf().translated(box.width() / 2, 0); }

    QApplication& application = test::widgetTestApplication();
    CharacterManifest manifest;
    SpriteFrame frame;
};

TEST_F(EntranceCanvas, ASlideShowsOnlyThePartStillInsideTheBox) {
    struct Row {
        const char* what;
        std::optional<Entrance> entrance;
        double left;  // coverage of the box's left half
        double right; // and of its right half
    };
    // The shift is a fraction of the box width: 0.5 moves the sprite 20 pixels, from x 40 to x 60.
    // The right half of the box, 60 to 79, is then covered, the left half is bare, and the part
    // from 80 on is cut away.
    const Row rows[] = {
        {"no entrance: drawn whole", std::nullopt, 1, 1},
        {"an entrance at rest: drawn whole", Entrance{0, 0}, 1, 1},
        {"half out to the right", Entrance{0.5, 0}, 0, 1},
        {"half out to the left", Entrance{-0.5, 0}, 1, 0},
        {"gone to the right", Entrance{1, 0}, 0, 0},
        {"gone to the left", Entrance{-1, 0}, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const QImage image = paint(row.entrance);
        EXPECT_DOUBLE_EQ(coverage(image, leftHalf()), row.left);
        EXPECT_DOUBLE_EQ(coverage(image, rightHalf()), row.right);
        EXPECT_EQ(paintedOutsideBox(image), 0) << "the sprite never spills out of its box";
    }
}

TEST_F(EntranceCanvas, ATiltTurnsTheSpriteAboutTheBottomCentreWithinTheBox) {
    const QRect topLeft(box.left(), box.top(), box.width() / 2, box.height() / 4);
    const QRect topRight = topLeft.translated(box.width() / 2, 0);
    // Covers x 57 to 60 and y 52 to 55, just above the pivot. The bottom row would not do, since a
    // tilt lifts one end of the sprite's lower edge.
    const QRect abovePivot(box.center().x() - 2, box.bottom() - 7, 4, 4);

    // The middle of the top edge lies 40 pixels above the pivot and moves right by 40 × sin 30° =
    // 20 pixels, as far as the box's right side. Slanted edges cross the measured areas, so their
    // limits are loose.
    const QImage clockwise = paint(Entrance{0, 30});
    EXPECT_EQ(paintedOutsideBox(clockwise), 0);
    EXPECT_LT(coverage(clockwise, topLeft), 0.2) << "the top leans to the right";
    EXPECT_GT(coverage(clockwise, topRight), 0.4);
    EXPECT_DOUBLE_EQ(coverage(clockwise, abovePivot), 1) << "the pivot stays put";

    const QImage anticlockwise = paint(Entrance{0, -30});
    EXPECT_EQ(paintedOutsideBox(anticlockwise), 0);
    EXPECT_GT(coverage(anticlockwise, topLeft), 0.4) << "the top leans to the left";
    EXPECT_LT(coverage(anticlockwise, topRight), 0.2);
    EXPECT_DOUBLE_EQ(coverage(anticlockwise, abovePivot), 1);
}

TEST_F(EntranceCanvas, ASlideAndATiltTogetherStayInTheBox) {
    const QImage image = paint(Entrance{0.5, 10});
    EXPECT_EQ(paintedOutsideBox(image), 0);
    // The slide puts the sprite's left edge at the middle of the box and the tilt slants it, so
    // the four columns next to the middle are left out of the exact zero.
    EXPECT_DOUBLE_EQ(coverage(image, leftHalf().adjusted(0, 0, -4, 0)), 0);
    EXPECT_GT(coverage(image, rightHalf()), 0.7);
}

} // namespace
} // namespace tiko::ui
