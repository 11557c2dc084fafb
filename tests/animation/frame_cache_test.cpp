/*
 * Exercises FrameCache, which keeps the frames of warm clips drawable and holds the other clips
 * packed, unpacking them when they come on screen, and PackedClip, which does the packing. Rig
 * prepares a whole character over a manual clock and a reader that counts its reads. The tests
 * pass show the frames now on screen and move the clock by hand; after time has passed they call
 * show again before they expect a clip to be packed. The read count proves that frames come back
 * from the packed form and are not decoded anew.
 */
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
    // Shows whether a frame was decoded a second time when it should have been unpacked.
    int reads = 0;
    tiko::Result<QImage> read(const std::string& url, QSize size) override {
        ++reads;
        // The hash may differ between standard libraries, but within a run the same URL gives the
        // same figure, and that is all the comparisons need.
        const auto h = std::hash<std::string>{}(url);
        QImage img(size, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor::fromRgb(QRgb(h & 0xffffff)));
        p.setPen(QPen(QColor(60, 20, 80, 200), 1.5));
        // The centre lies between (20, 24) and (36, 34), so with its outline the disc stays within
        // about x 9 to 47 and y 10 to 48. A 64-pixel frame thus has an empty margin on each side
        // for trimming to cut away.
        p.drawEllipse(QPointF(20 + double(h % 17), 24 + double(h % 11)), 9.5, 12.5);
        return img;
    }
};

struct Rig {
    tiko::test::PageLogCapture log;
    tiko::ManualClock clock{1'000};
    FigureReader reader;
    // Has to stay below log, clock and reader: members are built in the order of declaration, and
    // the cache is constructed with all three.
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

    // Throws for an unknown name, so a misspelt clip fails the test. The reference points into
    // clips, which is not changed after the constructor.
    const AnimationClip& clip(const std::string& name) const {
        for (const AnimationClip& c : clips) {
            if (c.name == name) {
                return c;
            }
        }
        throw std::out_of_range(name);
    }
    // True only if all frames of the clip are drawable.
    bool drawable(const std::string& name) const {
        for (const std::string& u : clip(name).frames) {
            if (!cache.drawable(u)) {
                return false;
            }
        }
        return true;
    }
    // True only if none of the frames is drawable. This is not the opposite of drawable: a clip
    // that is partly unpacked satisfies neither, so both checks catch a half-done change.
    bool packed(const std::string& name) const {
        for (const std::string& u : clip(name).frames) {
            if (cache.drawable(u)) {
                return false;
            }
        }
        return true;
    }
    // The list given to show is everything on screen, so this also takes whatever was shown before
    // off it.
    void showFirstFrameOf(const std::string& name) { cache.show({clip(name).frames.front()}); }
};

// Puts a trimmed frame back at its offset on a transparent canvas of the full size. Source mode
// copies the pixels, alpha included, without blending, and a null image simply leaves the canvas
// empty.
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
    // Idle has 3 frames, walk 2, and laugh, sit and cry 4 each, which makes 17; happy adds none,
    // as it reuses idle/1.png.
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
    // With the default policy a clip lingers for 20,000 ms after leaving the screen. At 19,999
    // laugh is still drawable, and one millisecond more packs it. The show call in between does
    // not start the count again.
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
            // The same URL read by a second reader gives the same picture, so this is what the
            // cache must return after packing and unpacking.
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
    // The cost of one unpacked pose, found as the drawable bytes with laugh on screen minus those
    // of a fresh rig that has only its warm clips unpacked.
    const std::size_t onePose = probe.cache.drawableBytes() - [&] {
        Rig bare;
        return bare.cache.drawableBytes();
    }();
    FrameCachePolicy policy;
    // One and a half poses: enough for one pose off screen, too little for two.
    policy.budgetBytes = onePose + onePose / 2;
    Rig rig(policy);
    rig.showFirstFrameOf("laugh");
    rig.clock.advance(1'000);
    rig.showFirstFrameOf("sit");
    rig.clock.advance(1'000);
    EXPECT_TRUE(rig.drawable("laugh")); // alone off screen, within the budget
    // Now laugh and sit are both off screen and exceed the budget, so the one that left first is
    // packed. Laugh has been gone for only 1,000 ms, far less than the 20,000 it may linger, so
    // the budget alone explains it.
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
    // Three times the linger period: clips that are still on screen must not age.
    rig.clock.advance(60'000);
    rig.cache.show({sit[2], cry[3]});
    EXPECT_TRUE(rig.drawable("sit"));
    EXPECT_TRUE(rig.drawable("cry"));
    EXPECT_TRUE(rig.packed("laugh"));

    // The same character prepared again, as when a partner visits once more.
    const std::size_t packed = rig.cache.packedBytes();
    rig.cache.preload(rig.clip("laugh").frames);
    // Grouping a clip that is already packed must neither unpack it nor store a second copy, or
    // each visit would make the cache grow.
    rig.cache.group(rig.clip("laugh").frames, false);
    EXPECT_TRUE(rig.packed("laugh"));
    EXPECT_EQ(rig.cache.packedBytes(), packed);
    EXPECT_EQ(rig.reader.reads, 17);
}

TEST(FrameCache, AFrameSharedByClipsIsPackedOnceAndAWarmClipTakesItOver) {
    tiko::test::PageLogCapture log;
    tiko::ManualClock clock;
    FigureReader reader;
    FrameCache cache(reader, log, QSize(64, 64), &clock);
    const std::string a = "qrc:/characters/pal/a.png";
    const std::string b = "qrc:/characters/pal/b.png";
    const std::string shared = "qrc:/characters/pal/shared.png";
    const std::string w = "qrc:/characters/pal/w.png";
    ASSERT_TRUE(cache.preload({a, b, shared, w}).empty());
    // A copy, not a pointer, because the cached frame is packed and unpacked several times before
    // it is compared at the end.
    const SpriteFrame expected = *cache.get(shared);

    // The flag tells whether the clip is warm. The first of these calls packs a and shared; the
    // second finds shared packed already and adds only b.
    cache.group({a, shared}, false);
    cache.group({shared, b}, false);
    EXPECT_FALSE(cache.drawable(shared));
    cache.show({b});
    EXPECT_TRUE(cache.drawable(b));
    EXPECT_TRUE(cache.drawable(shared)); // from the clip that packs it, which lingers
    clock.advance(60'000);
    // The second clip is still on screen and needs shared, so that frame stays while a, which only
    // the lingering first clip wanted, is packed.
    cache.show({b});
    EXPECT_FALSE(cache.drawable(a));
    EXPECT_TRUE(cache.drawable(shared));

    // A warm clip takes the packed frame over: shared becomes drawable at once and stays so from
    // here on.
    cache.group({shared, w}, true);
    EXPECT_TRUE(cache.drawable(shared));
    EXPECT_TRUE(cache.drawable(w));
    cache.show({w});
    clock.advance(60'000);
    cache.show({w});
    EXPECT_FALSE(cache.drawable(a));
    EXPECT_FALSE(cache.drawable(b));
    EXPECT_TRUE(cache.drawable(shared)); // warm now, whichever clip is on screen
    cache.show({a});
    EXPECT_TRUE(cache.drawable(a));
    EXPECT_EQ(cache.get(shared)->image, expected.image);
    EXPECT_EQ(cache.get(shared)->offset, expected.offset);

    // Without the warm clip, a frame one clip keeps for another goes once both are gone.
    FrameCache plain(reader, log, QSize(64, 64), &clock);
    ASSERT_TRUE(plain.preload({a, b, shared}).empty());
    plain.group({a, shared}, false);
    plain.group({shared, b}, false);
    plain.show({b});
    clock.advance(60'000);
    plain.show({b});
    EXPECT_TRUE(plain.drawable(shared));
    // This cache never loaded w; showing it merely takes both clips off screen, so after the wait
    // nothing needs shared any more.
    plain.show({w});
    clock.advance(60'000);
    plain.show({w});
    EXPECT_FALSE(plain.drawable(shared));
    EXPECT_FALSE(plain.drawable(b));
    // No clip here is warm, so once both are packed nothing drawable is left.
    EXPECT_EQ(plain.drawableBytes(), 0u);
    // Both caches use the same reader: 4 frames for the first and 3 for the second.
    EXPECT_EQ(reader.reads, 7);
    EXPECT_FALSE(log.contains("could not be unpacked"));
}

// Covers an opaque frame without an alpha channel, a wholly transparent one and a single
// half-transparent dot, together and in short clips. The dot comes twice in a row, so equal
// neighbours are packed as well.
TEST(PackedClip, RoundTripsEveryKindOfFrame) {
    QImage opaque(6, 5, QImage::Format_RGB32);
    opaque.fill(qRgb(10, 200, 30));
    opaque.setPixel(2, 3, qRgb(1, 2, 3));
    QImage emptyFrame(8, 8, QImage::Format_ARGB32_Premultiplied);
    emptyFrame.fill(Qt::transparent);
    QImage dot(8, 8, QImage::Format_ARGB32_Premultiplied);
    dot.fill(Qt::transparent);
    // setPixel stores the value as it is in a premultiplied image, so the colour has to be
    // multiplied by its alpha first.
    dot.setPixel(5, 6, qPremultiply(qRgba(200, 100, 50, 128)));
    const std::vector<SpriteFrame> frames{trimmedFrame(opaque), trimmedFrame(emptyFrame),
                                          trimmedFrame(dot), trimmedFrame(dot)};
    for (const auto& clip : std::vector<std::vector<SpriteFrame>>{
             frames, {frames[1]}, {frames[1], frames[1]}, {frames[3]}}) {
        std::vector<const SpriteFrame*> pointers;
        for (const SpriteFrame& f : clip) {
            pointers.push_back(&f);
        }
        const std::vector<SpriteFrame> back = PackedClip(pointers).unpack();
        // Stops here on a wrong count, because the loop below indexes back by the clip's size.
        ASSERT_EQ(back.size(), clip.size());
        for (std::size_t i = 0; i < clip.size(); ++i) {
            EXPECT_EQ(back[i].image, clip[i].image) << i;
            EXPECT_EQ(back[i].image.format(), clip[i].image.format()) << i;
            EXPECT_EQ(back[i].offset, clip[i].offset) << i;
            EXPECT_EQ(back[i].fullSize, clip[i].fullSize) << i;
        }
    }
}

} // namespace
