#include "support/manual_clock.h"
#include "support/page_log_capture.h"
#include "ui/companion/animation/clip_preparation.h"
#include "ui/shared/characters/frame_url.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace tiko::ui;

namespace {

// Draws a different figure for every URL: a disc of a colour and place taken from the URL,
// on a transparent frame, so that a frame packed and unpacked can be told from any other.
struct FigureReader : FrameReader {
    int reads = 0;
    tiko::Result<QImage> read(const std::string& url, QSize size) override {
        ++reads;
        const auto h = std::hash<std::string>{}(url);
        QImage img(size, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor::fromRgb(QRgb(h & 0xffffff)));
        p.setPen(QPen(QColor(60, 20, 80, 200), 1.5));
        p.drawEllipse(QPointF(20 + double(h % 17), 24 + double(h % 11)), 9.5, 12.5);
        return img;
    }
};

struct Rig {
    tiko::test::PageLogCapture log;
    tiko::ManualClock clock{1'000};
    FigureReader reader;
    FrameCache cache;
    ClipSet clips;

    explicit Rig(FrameCachePolicy policy = {}, QSize size = QSize(64, 64))
        : cache(reader, log, size, &clock, policy) {
        LoadedCharacter c;
        c.manifest.id = "pal";
        c.manifest.frameSize = {64, 64};
        for (const auto& [name, count] : std::vector<std::pair<std::string, int>>{
                 {"idle", 3}, {"walk", 2}, {"laugh", 4}, {"sit", 4}, {"cry", 4}}) {
            AnimationEntry e;
            for (int i = 1; i <= count; ++i) {
                e.frames.push_back(name + "/" + std::to_string(i) + ".png");
            }
            c.manifest.animations.set(name, e);
        }
        // A clip that shows the first idle frame, as a still.
        AnimationEntry happy;
        happy.frames = {"idle/1.png"};
        c.manifest.animations.set("happy", happy);
        c.origin = "bundled";
        c.resolver = [](std::string_view p) { return builtInFrameUrl("pal", p); };
        clips = prepareClips(c, cache, log);
    }

    const AnimationClip& clip(const std::string& name) const {
        for (const AnimationClip& c : clips) {
            if (c.name == name) {
                return c;
            }
        }
        throw std::out_of_range(name);
    }
    bool drawable(const std::string& name) const {
        for (const std::string& u : clip(name).frames) {
            if (!cache.drawable(u)) {
                return false;
            }
        }
        return true;
    }
    bool packed(const std::string& name) const {
        for (const std::string& u : clip(name).frames) {
            if (cache.drawable(u)) {
                return false;
            }
        }
        return true;
    }
    void showFirstFrameOf(const std::string& name) { cache.show({clip(name).frames.front()}); }
};

QImage whole(const SpriteFrame& f) {
    QImage img(f.fullSize, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    if (!f.image.isNull()) {
        QPainter p(&img);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(f.offset, f.image);
    }
    return img;
}

TEST(FrameCache, APoseIsDrawableWhileShownAndPackedAgainSomeTimeAfter) {
    Rig rig;
    EXPECT_EQ(rig.reader.reads, 17); // every distinct frame decoded once, up front
    EXPECT_TRUE(rig.drawable("idle"));
    EXPECT_TRUE(rig.drawable("walk"));
    EXPECT_TRUE(rig.packed("laugh"));
    EXPECT_TRUE(rig.drawable("happy")); // its one frame belongs to idle

    // The pose comes on screen: all its frames at once, its later ones included.
    const std::vector<std::string>& laugh = rig.clip("laugh").frames;
    rig.cache.show({laugh.front()});
    EXPECT_TRUE(rig.drawable("laugh"));
    rig.clock.advance(700);
    rig.cache.show({laugh[2]});
    EXPECT_TRUE(rig.drawable("laugh"));

    // Back to idle: the pose lingers, then is packed; idle and walk never are.
    rig.showFirstFrameOf("idle");
    rig.clock.advance(19'999);
    rig.showFirstFrameOf("idle");
    EXPECT_TRUE(rig.drawable("laugh"));
    rig.clock.advance(1);
    rig.cache.show({rig.clip("walk").frames.back()});
    EXPECT_TRUE(rig.packed("laugh"));
    rig.clock.advance(3'600'000);
    rig.showFirstFrameOf("sit");
    EXPECT_TRUE(rig.drawable("idle"));
    EXPECT_TRUE(rig.drawable("walk"));
    EXPECT_EQ(rig.reader.reads, 17); // nothing was read again
    EXPECT_LT(rig.cache.packedBytes(), rig.cache.drawableBytes());
}

TEST(FrameCache, UnpackedFramesAreThePicturesThatWereDecoded) {
    Rig rig;
    for (const std::string name : {"laugh", "sit", "cry"}) {
        for (const std::string& u : rig.clip(name).frames) {
            FigureReader fresh;
            const SpriteFrame expected = trimmedFrame(fresh.read(u, QSize(64, 64)).value());
            rig.cache.show({u});
            const SpriteFrame* shown = rig.cache.get(u);
            ASSERT_NE(shown, nullptr) << u;
            EXPECT_EQ(shown->offset, expected.offset) << u;
            EXPECT_EQ(shown->image, expected.image) << u;
            EXPECT_EQ(whole(*shown), whole(expected)) << u;
        }
    }
}

TEST(FrameCache, ClipsOffScreenKeepOnlyWhatFitsTheBudget) {
    // Room for one pose off screen at a time: the one that left last stays.
    Rig probe;
    probe.showFirstFrameOf("laugh");
    const std::size_t onePose = probe.cache.drawableBytes() - [&] {
        Rig bare;
        return bare.cache.drawableBytes();
    }();
    FrameCachePolicy policy;
    policy.budgetBytes = onePose + onePose / 2;
    Rig rig(policy);
    rig.showFirstFrameOf("laugh");
    rig.clock.advance(1'000);
    rig.showFirstFrameOf("sit");
    rig.clock.advance(1'000);
    EXPECT_TRUE(rig.drawable("laugh")); // alone off screen, within the budget
    rig.showFirstFrameOf("cry");
    EXPECT_TRUE(rig.drawable("cry"));  // shown, whatever the budget
    EXPECT_TRUE(rig.drawable("sit"));  // left last
    EXPECT_TRUE(rig.packed("laugh"));  // left first, over the budget
    EXPECT_TRUE(rig.drawable("idle")); // warm clips do not count
}

TEST(FrameCache, TwoCharactersOnScreenKeepBothClipsAndAReloadAddsNothing) {
    Rig rig;
    const std::vector<std::string>& sit = rig.clip("sit").frames;
    const std::vector<std::string>& cry = rig.clip("cry").frames;
    rig.cache.show({sit[1], cry[0]});
    rig.clock.advance(60'000);
    rig.cache.show({sit[2], cry[3]});
    EXPECT_TRUE(rig.drawable("sit"));
    EXPECT_TRUE(rig.drawable("cry"));
    EXPECT_TRUE(rig.packed("laugh"));

    // The same character prepared again, as when a partner visits once more.
    const std::size_t packed = rig.cache.packedBytes();
    rig.cache.preload(rig.clip("laugh").frames);
    rig.cache.group(rig.clip("laugh").frames, false);
    EXPECT_TRUE(rig.packed("laugh"));
    EXPECT_EQ(rig.cache.packedBytes(), packed);
    EXPECT_EQ(rig.reader.reads, 17);
}

TEST(PackedFrame, RoundTripsEveryKindOfFrame) {
    QImage opaque(6, 5, QImage::Format_RGB32);
    opaque.fill(qRgb(10, 200, 30));
    opaque.setPixel(2, 3, qRgb(1, 2, 3));
    QImage emptyFrame(8, 8, QImage::Format_ARGB32_Premultiplied);
    emptyFrame.fill(Qt::transparent);
    QImage dot(8, 8, QImage::Format_ARGB32_Premultiplied);
    dot.fill(Qt::transparent);
    dot.setPixel(5, 6, qPremultiply(qRgba(200, 100, 50, 128)));
    for (const QImage& image : {opaque, emptyFrame, dot}) {
        const SpriteFrame frame = trimmedFrame(image);
        const SpriteFrame back = unpackFrame(packFrame(frame));
        EXPECT_EQ(back.image, frame.image);
        EXPECT_EQ(back.image.format(), frame.image.format());
        EXPECT_EQ(back.offset, frame.offset);
        EXPECT_EQ(back.fullSize, frame.fullSize);
    }
}

} // namespace
