/*
 * Checks how a character's clips are prepared for the frame cache, and how a sprite is placed,
 * mirrored and painted. FakeReader makes images in memory and records each read, while character
 * builds a manifest whose frame paths resolve to qrc:/characters/pal/ URLs. prepareClips takes
 * both through a FrameCache, and the tests look at the clips that remain, the reads made and the
 * captured log.
 */
#include "support/page_log_capture.h"
#include "ui/companion/animation/character_sprite.h"
#include "ui/companion/animation/clip_preparation.h"
#include "ui/shared/characters/frame_url.h"

#include <QPainter>
#include <gtest/gtest.h>
#include <set>

using namespace tiko::ui;

namespace {

// Gives a small image for every URL except the ones marked broken.
struct FakeReader : FrameReader {
    // Full resolved URLs, not manifest paths: the reader is asked only after the resolver has run.
    std::set<std::string> broken;
    std::vector<std::pair<std::string, QSize>> reads;
    tiko::Result<QImage> read(const std::string& url, QSize size) override {
        // Recorded before the broken check, so failed reads count too when the test looks for
        // repeated URLs.
        reads.emplace_back(url, size);
        if (broken.count(url)) {
            return tiko::Result<QImage>::failure("broken");
        }
        QImage img(size.isValid() ? size : QSize(4, 4), QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::blue);
        return img;
    }
};

// Numbers the frames of each animation from 1, so {"walk", 3} yields walk/1.png to walk/3.png.
LoadedCharacter character(const std::vector<std::pair<std::string, int>>& animations) {
    LoadedCharacter c;
    c.manifest.id = "pal";
    c.manifest.frameSize = {100, 80};
    for (const auto& [name, count] : animations) {
        AnimationEntry e;
        for (int i = 1; i <= count; ++i) {
            e.frames.push_back(name + "/" + std::to_string(i) + ".png");
        }
        c.manifest.animations.set(name, e);
    }
    c.origin = "bundled";
    c.resolver = [](std::string_view p) { return builtInFrameUrl("pal", p); };
    return c;
}

// Walk is a base clip and may go on with frames 1 and 3. Wave loses its only frame and is removed.
// Laugh is a pose, whose frames form a fixed sequence, so one lost frame removes the whole clip.
// Sit has 3 frames where a pose needs 4 and is dropped before anything is read.
TEST(ClipPreparation, DropsBrokenPosesAndKeepsWhatBaseClipsCanShow) {
    tiko::test::PageLogCapture log;
    FakeReader reader;
    reader.broken = {"qrc:/characters/pal/walk/2.png", "qrc:/characters/pal/wave/1.png",
                     "qrc:/characters/pal/laugh/3.png"};
    FrameCache cache(reader, log, QSize(50, 40));
    const ClipSet clips = prepareClips(
        character({{"idle", 2}, {"walk", 3}, {"wave", 1}, {"sit", 3}, {"laugh", 4}, {"cry", 4}}),
        cache, log);
    std::vector<std::string> names;
    for (const AnimationClip& c : clips) {
        names.push_back(c.name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"idle", "walk", "cry"}));
    EXPECT_EQ(clips[1].frames, (std::vector<std::string>{"qrc:/characters/pal/walk/1.png",
                                                         "qrc:/characters/pal/walk/3.png"}));
    EXPECT_TRUE(log.contains("[ANIM] Pose animation \"sit\" has 3 source frames; expected 4"));
    EXPECT_TRUE(log.contains("Animation \"wave\" has no loadable frames; removing it"));
    EXPECT_TRUE(log.contains(
        "Pose animation \"laugh\" lost source frames; removing it to preserve frame order"));
    EXPECT_TRUE(log.contains("Animation \"walk\" lost 1 frame(s)"));
    // The 14 are idle 2, walk 3, wave 1, laugh 4 and cry 4; sit's 3 are not among them.
    EXPECT_TRUE(log.contains("3 of 14 frames failed to load"));
    EXPECT_TRUE(log.contains("Frame failed to load: qrc:/characters/pal/wave/1.png"));
    // Every frame is decoded before use, at the size it will be drawn: idle and walk stay
    // drawable, the others are packed until they come on screen.
    for (const AnimationClip& c : clips) {
        for (const std::string& u : c.frames) {
            ASSERT_TRUE(cache.has(u)) << u;
            EXPECT_EQ(cache.drawable(u), isWarmClip(c.name)) << u;
        }
    }
    for (const AnimationClip& c : clips) {
        for (const std::string& u : c.frames) {
            // Cry is still packed at this point, so its frames have to be shown before get can
            // return them.
            cache.show({u});
            ASSERT_NE(cache.get(u), nullptr) << u << " of " << c.name;
            EXPECT_EQ(cache.get(u)->fullSize, QSize(50, 40));
        }
    }
    // The sit frames were never asked for; each distinct URL was read once.
    std::set<std::string> distinct;
    for (const auto& [url, size] : reader.reads) {
        EXPECT_EQ(url.find("/sit/"), std::string::npos);
        EXPECT_TRUE(distinct.insert(url).second) << url;
    }
}

TEST(Sprite, GeometryAndMirroring) {
    CharacterManifest m;
    m.frameSize = {256, 256};
    m.facing = "left";
    m.hitbox = {0.25, 0.5, 0.5, 0.25};
    // At scale 0.5 the 256-pixel frame becomes a 128-pixel box at (10, 20). The hitbox is given in
    // fractions of that box: x = 10 + 0.25 * 128 = 42, y = 20 + 0.5 * 128 = 84, 64 wide and 32
    // high.
    const SpriteGeometry g =
        spriteGeometry(m, 0.5, QPointF(10, 20), "right", clipSourceFacing("walk", m));
    EXPECT_EQ(g.box, QRectF(10, 20, 128, 128));
    EXPECT_EQ(g.hitbox, QRectF(42, 84, 64, 32));
    EXPECT_TRUE(g.mirrored); // drawn facing left, walking right
    // Sit counts as drawn facing right even though the manifest says left, so it is mirrored for
    // "left" only.
    EXPECT_FALSE(spriteGeometry(m, 0.5, {}, "right", clipSourceFacing("sit", m)).mirrored);
    EXPECT_TRUE(spriteGeometry(m, 0.5, {}, "left", clipSourceFacing("sit", m)).mirrored);
    EXPECT_FALSE(spriteGeometry(m, 0.5, {}, "right", std::nullopt).mirrored); // partner default
}

// The 4-pixel frame is stretched over a 40-pixel box, so its red column is 10 pixels wide: x 0 to
// 9 unflipped, 30 to 39 mirrored. The hitbox starts at (20, 20), which puts (20, 30) on its
// outline, (25, 25) inside it, and the row y = 5 clear of it.
TEST(Sprite, DrawsFlippedFramesAndTheDebugHitbox) {
    QImage frame(4, 4, QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::transparent);
    for (int y = 0; y < 4; ++y) {
        frame.setPixel(0, y, qRgb(255, 0, 0)); // a red left edge
    }
    CharacterManifest m;
    m.frameSize = {40, 40};
    m.hitbox = {0.5, 0.5, 0.5, 0.5};
    QImage canvas(40, 40, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        // The block destroys the painter, and so ends the painting, before the canvas is read.
        QPainter p(&canvas);
        drawSprite(p, spriteGeometry(m, 1, {}, "left", std::string("right")), &frame, true);
    }
    EXPECT_EQ(qRed(canvas.pixel(38, 5)), 255); // the left edge now on the right
    EXPECT_EQ(qAlpha(canvas.pixel(1, 5)), 0);
    const QColor outline = canvas.pixelColor(20, 30);
    EXPECT_GT(outline.red(), 200);
    EXPECT_LT(outline.green(), 120);
    EXPECT_GT(outline.alpha(), 200);
    EXPECT_LT(canvas.pixelColor(25, 25).alpha(), 60); // lightly filled inside
    EXPECT_GT(canvas.pixelColor(25, 25).alpha(), 10);
}

} // namespace
