/*
 * Checks how a character pack's JSON manifest becomes a CharacterManifest, together with the pack
 * path check, the slot filling and the number formatting beside it. The validation tests start
 * from a small document that passes, change it, and run it through one helper that returns either
 * the manifest or a single error text. Two outcomes are kept apart: an error ends validation,
 * while a skipped or repaired value leaves the result ok, sometimes with a log line. Those lines
 * land in a PageLogCapture owned by the test, which must therefore outlive the call.
 */
#include "support/page_log_capture.h"
#include "ui/shared/characters/character_manifest.h"
#include "ui/shared/characters/pack_path.h"

#include <gtest/gtest.h>

using namespace tiko::ui;

namespace {

// Parses a new document on each call, so a test can edit its own freely. movement is present but
// empty because leaving it out is an error, while optional fields such as facing, anchor, hitbox
// and author are absent so that their defaults show.
ManifestJson minimal() {
    return ManifestJson::parse(R"({
        "schemaVersion": 2, "id": "pal", "frameSize": {"width": 64, "height": 64},
        "animations": {"idle": {"format": "png-sequence", "frames": ["idle/001.png"]}},
        "movement": {}, "name": "Pal", "version": "1.0.0"
    })");
}

// The logger lives only for this call but writes to the caller's capture, so the lines can still
// be read afterwards. The default dir equals the id in minimal(), which keeps the id mismatch
// warning out of the log.
tiko::Result<CharacterManifest> validate(const ManifestJson& doc, tiko::test::PageLogCapture& log,
                                         const std::string& dir = "pal") {
    PageLogger logger("CHARACTER", log);
    return validateManifest(doc, dir, logger);
}

TEST(PackPath, AcceptsOnlyPathsThatStayInsideThePack) {
    EXPECT_EQ(toPackPath("idle/001.png"), "idle/001.png");
    EXPECT_EQ(toPackPath("  thumb.png \n"), "thumb.png");
    // 255 characters is still accepted; the list below holds one of 256, which is refused.
    EXPECT_EQ(toPackPath(std::string(255, 'a')), std::string(255, 'a'));
    // The string with a NUL inside is built with an explicit length of 3. Without it the text
    // would end at the NUL and become "a", which has nothing wrong with it.
    const std::string bad[] = {"",         "   ",
                               "/abs.png", "a/../b.png",
                               "..",       "a//b.png",
                               "./a.png",  "a/.",
                               "a\\b.png", "C:/x.png",
                               "x:y",      std::string("a\0b", 3),
                               "a/",       std::string(256, 'a')};
    for (const std::string& p : bad) {
        EXPECT_FALSE(toPackPath(p).has_value()) << p;
    }
}

TEST(Manifest, MinimalManifestTakesEveryDefault) {
    tiko::test::PageLogCapture log;
    const auto m = validate(minimal(), log);
    ASSERT_TRUE(m.ok()) << m.error();
    EXPECT_EQ(m.value().movement.walkSpeed, 60);
    EXPECT_EQ(m.value().movement.runSpeed, 140);
    EXPECT_EQ(m.value().facing, "right");
    EXPECT_EQ(m.value().defaultScale, 1);
    EXPECT_EQ(m.value().anchor.x, 0.5);
    EXPECT_EQ(m.value().anchor.y, 1);
    // Hitbox sizes are fractions of the frame, so 1 spans its full width.
    EXPECT_EQ(m.value().hitbox.width, 1);
    const AnimationEntry* idle = m.value().animations.find("idle");
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->fps, 8);
    EXPECT_TRUE(idle->loop);
    EXPECT_FALSE(m.value().author.has_value());
    // Falling back to a default is silent; a warning here would mean that an ordinary short
    // manifest fills the log.
    EXPECT_TRUE(log.lines.empty());
}

TEST(Manifest, ErrorsNameTheFirstFailingField) {
    // When remove is true the field is erased and value is ignored, so those rows carry nullptr
    // there.
    struct Case {
        const char* pointer;
        ManifestJson value;
        bool remove;
        std::string message;
    };
    // A missing schemaVersion and a mistyped one share a message, but animations differs: an array
    // is a type error, while leaving it out reaches the later check for a usable idle, because a
    // pack may bring stills instead. Version 2.5 is refused as it stands rather than cut down to
    // the supported 2.
    const std::vector<Case> cases = {
        {"/schemaVersion", nullptr, true, "Field \"schemaVersion\" must be a finite number"},
        {"/schemaVersion", "2", false, "Field \"schemaVersion\" must be a finite number"},
        {"/schemaVersion", 3, false, "Unsupported schemaVersion 3; this build supports 1, 2"},
        {"/schemaVersion", 2.5, false, "Unsupported schemaVersion 2.5; this build supports 1, 2"},
        {"/id", "", false, "Field \"id\" must be a non-empty string"},
        {"/id", 7, false, "Field \"id\" must be a non-empty string"},
        {"/frameSize", 64, false, "Field \"frameSize\" must be an object"},
        {"/animations", ManifestJson::array(), false, "Field \"animations\" must be an object"},
        {"/animations", nullptr, true, "Manifest defines no usable \"idle\" animation"},
        {"/movement", nullptr, true, "Field \"movement\" must be an object"},
        {"/name", nullptr, true, "Field \"name\" must be a non-empty string"},
        {"/version", "", false, "Field \"version\" must be a non-empty string"},
        {"/frameSize/width", 0, false, "Field \"frameSize.width\" must be greater than zero"},
        {"/frameSize/height", "64", false, "Field \"frameSize.height\" must be a finite number"},
    };
    for (const Case& c : cases) {
        ManifestJson doc = minimal();
        // A value is erased through its parent. For "/name" the parent pointer is empty, which
        // means the document itself, and back() is "name".
        const auto ptr = ManifestJson::json_pointer(c.pointer);
        if (c.remove) {
            doc[ptr.parent_pointer()].erase(ptr.back());
        } else {
            doc[ptr] = c.value;
        }
        tiko::test::PageLogCapture log;
        const auto m = validate(doc, log);
        ASSERT_FALSE(m.ok()) << c.pointer;
        EXPECT_EQ(m.error(), c.message) << c.pointer;
    }
    tiko::test::PageLogCapture log;
    // An array as the root gets its own message instead of a complaint about the first absent
    // field.
    EXPECT_EQ(validate(ManifestJson::array(), log).error(), "Manifest is not an object");
}

TEST(Manifest, SchemaVersionOneReadsLikeTwo) {
    ManifestJson doc = minimal();
    doc["schemaVersion"] = 1;
    tiko::test::PageLogCapture log;
    ASSERT_TRUE(validate(doc, log).ok());
}

TEST(Manifest, AnimationEntriesAreNormalisedOrSkipped) {
    ManifestJson doc = minimal();
    // An fps outside the range is moved to the nearest limit, so 0 becomes 1 and the 100 below
    // becomes 60; the entry is kept.
    doc["animations"]["a"] = {{"format", "png-sequence"}, {"frames", {"a.png"}}, {"fps", 0}};
    doc["animations"]["b"] = {
        {"format", "png-sequence"}, {"frames", {"b.png"}}, {"fps", 100}, {"loop", false}};
    // A loop that is not a boolean counts as absent and gives the default true; the text "no" is
    // not read as false.
    doc["animations"]["c"] = {{"format", "png-sequence"}, {"frames", {"c.png"}}, {"loop", "no"}};
    doc["animations"]["d"] = {{"format", "gif"}, {"frames", {"d.gif"}}};
    doc["animations"]["e"] = {{"format", "png-sequence"}, {"frames", ManifestJson::array()}};
    // One bad frame drops the whole animation, even though ok.png is usable, so no sequence plays
    // with a hole in it.
    doc["animations"]["f"] = {{"format", "png-sequence"}, {"frames", {"ok.png", "../up.png"}}};
    doc["animations"]["g"] = 5;
    // With no format at all, the log line prints "undefined" in its place.
    doc["animations"]["h"] = {{"frames", {"h.png"}}};
    tiko::test::PageLogCapture log;
    const auto m = validate(doc, log);
    ASSERT_TRUE(m.ok()) << m.error();
    const AnimationList& a = m.value().animations;
    // Skipped entries d to h leave nothing behind. idle stays ahead of a, so the list is not
    // sorted by name.
    EXPECT_EQ(a.names(), (std::vector<std::string>{"idle", "a", "b", "c"}));
    EXPECT_EQ(a.find("a")->fps, 1);
    EXPECT_EQ(a.find("b")->fps, 60);
    EXPECT_FALSE(a.find("b")->loop);
    EXPECT_TRUE(a.find("c")->loop);
    EXPECT_TRUE(
        log.contains("[CHARACTER] Animation \"d\" uses unsupported format \"gif\"; skipping"));
    EXPECT_TRUE(log.contains("Animation \"e\" in character \"pal\" has no valid frames; skipping"));
    EXPECT_TRUE(log.contains(
        "Animation \"f\" in character \"pal\" names a frame outside the pack; skipping"));
    EXPECT_TRUE(log.contains("Animation \"g\" in character \"pal\" is not an object; skipping"));
    EXPECT_TRUE(log.contains("Animation \"h\" uses unsupported format \"undefined\"; skipping"));
}

// Under another name a bad frame only skips the entry with a log line. For idle the same skip
// leaves the pack without an idle animation, and that ends in an error.
TEST(Manifest, BadFramePathInIdleRejectsTheManifest) {
    for (const char* path : {"../idle.png", "/idle.png", "a//b.png", "c:idle.png", "a\\b.png"}) {
        ManifestJson doc = minimal();
        doc["animations"]["idle"]["frames"] = {path};
        tiko::test::PageLogCapture log;
        const auto m = validate(doc, log);
        ASSERT_FALSE(m.ok()) << path;
        EXPECT_EQ(m.error(), "Manifest defines no usable \"idle\" animation");
    }
}

// Numbers above a limit are cut to it: 5000 to 4096 for the frame, 5000 to 1000 for runSpeed, 9 to
// 4 for the scale and 2 to 1 for anchor.x. Values that make no sense take the default instead:
// walkSpeed -5 gives 60, and anchor.y "low" gives 1.
TEST(Manifest, NumbersAreClampedAndRepaired) {
    ManifestJson doc = minimal();
    doc["frameSize"] = {{"width", 5000}, {"height", 5000}};
    doc["movement"] = {{"walkSpeed", -5}, {"runSpeed", 5000}};
    doc["defaultScale"] = 9;
    doc["anchor"] = {{"x", 2}, {"y", "low"}};
    doc["hitbox"] = {{"x", 0.9}, {"y", 0.1}, {"width", 0.5}, {"height", 0.5}};
    doc["facing"] = "LEFT";
    doc["author"] = "Me";
    doc["license"] = 3;
    tiko::test::PageLogCapture log;
    const auto m = validate(doc, log, "other");
    ASSERT_TRUE(m.ok()) << m.error();
    EXPECT_EQ(m.value().frameSize.width, 4096);
    EXPECT_EQ(m.value().frameSize.height, 4096);
    EXPECT_EQ(m.value().movement.walkSpeed, 60);
    EXPECT_EQ(m.value().movement.runSpeed, 1000);
    EXPECT_EQ(m.value().defaultScale, 4);
    EXPECT_EQ(m.value().anchor.x, 1);
    EXPECT_EQ(m.value().anchor.y, 1);
    // The box starts at 0.9, so only 1 - 0.9 of its width of 0.5 fits in the frame. That
    // difference is not exactly 0.1 in binary, hence the tolerant comparison. The height fits,
    // since 0.1 + 0.5 is below 1, and stays as given.
    EXPECT_DOUBLE_EQ(m.value().hitbox.width, 0.1);
    EXPECT_EQ(m.value().hitbox.height, 0.5);
    // Facing is matched with its case, so "LEFT" is not taken as left and the default applies.
    EXPECT_EQ(m.value().facing, "right");
    EXPECT_EQ(m.value().author, "Me");
    EXPECT_FALSE(m.value().license.has_value());
    // A directory that differs from the id is only logged; the manifest is still accepted.
    EXPECT_TRUE(log.contains("Manifest id \"pal\" does not match directory \"other\""));
}

TEST(Manifest, TinyHitboxFallsBackToTheWholeFrame) {
    ManifestJson doc = minimal();
    // A width of 0.01 is enough to discard the box although the height is fine. The position goes
    // with it, so x returns to 0 rather than keeping 0.2.
    doc["hitbox"] = {{"x", 0.2}, {"y", 0.2}, {"width", 0.01}, {"height", 0.5}};
    tiko::test::PageLogCapture log;
    const auto m = validate(doc, log);
    ASSERT_TRUE(m.ok());
    EXPECT_EQ(m.value().hitbox.x, 0);
    EXPECT_EQ(m.value().hitbox.width, 1);
    EXPECT_TRUE(log.contains("Hitbox is too small to click; using the whole frame instead"));
}

TEST(Manifest, StillsPackIsFilledIn) {
    ManifestJson doc = minimal();
    doc.erase("animations");
    doc["stills"] = {{"idle", "idle.png"}, {"wave", "/abs.png"}, {"happy", "happy.png"}};
    tiko::test::PageLogCapture log;
    const auto m = validate(doc, log);
    ASSERT_TRUE(m.ok()) << m.error();
    const AnimationList& a = m.value().animations;
    // Two usable stills grow into the full set of slots, in the order of baseSlots().
    EXPECT_EQ(a.names(), baseSlots());
    auto frameOf = [&](const char* slot) { return a.find(slot)->frames.at(0); };
    EXPECT_EQ(frameOf("walk"), "idle.png");
    // Fallbacks are not chained: surprised is itself filled from happy.png, yet fall does not pick
    // that up.
    EXPECT_EQ(frameOf("fall"), "idle.png"); // no surprised: falls back to idle
    EXPECT_EQ(frameOf("surprised"), "happy.png");
    // The refused path of wave makes the slot count as missing, so it borrows from happy instead
    // of failing the pack.
    EXPECT_EQ(frameOf("wave"), "happy.png");
    EXPECT_EQ(frameOf("sleep"), "idle.png");
    EXPECT_EQ(frameOf("wake"), "idle.png");
    // These slots play once instead of looping; one frame at 2 fps stands for half a second.
    for (const char* slot : {"jump", "land", "wake"}) {
        EXPECT_FALSE(a.find(slot)->loop) << slot;
        EXPECT_EQ(a.find(slot)->fps, 2) << slot;
    }
    EXPECT_TRUE(a.find("idle")->loop);
    EXPECT_EQ(a.find("idle")->fps, 1);
    EXPECT_TRUE(
        log.contains("Still \"wave\" in character \"pal\" is not a usable pack path; skipping"));

    // doc still has no animations, so without an idle still nothing can supply the idle slot.
    doc["stills"] = {{"happy", "happy.png"}};
    tiko::test::PageLogCapture log2;
    EXPECT_EQ(validate(doc, log2).error(), "A stills pack must provide at least an \"idle\" image");
}

TEST(Manifest, OnlyIdleStillFillsEverySlotWithIt) {
    AnimationList present;
    present.set("idle", AnimationEntry{"png-sequence", {"idle.png"}, 1, true});
    const auto filled = fillInBaseSlots(present);
    ASSERT_TRUE(filled.has_value());
    for (const std::string& slot : baseSlots()) {
        EXPECT_EQ(filled->find(slot)->frames, std::vector<std::string>{"idle.png"}) << slot;
    }
    // With no idle there is nothing to fall back on, so the result is empty rather than a partly
    // filled list.
    EXPECT_FALSE(fillInBaseSlots(AnimationList{}).has_value());
}

TEST(Manifest, AnimationEntriesOverrideStillsOfTheSameName) {
    ManifestJson doc = minimal();
    doc["stills"] = {{"idle", "still.png"}};
    tiko::test::PageLogCapture log;
    const auto m = validate(doc, log);
    ASSERT_TRUE(m.ok());
    EXPECT_EQ(m.value().animations.find("idle")->frames.at(0), "idle/001.png");
    // walk takes still.png and not idle/001.png: the gaps are filled from the stills, and an
    // animation entry replaces just the slot that bears its name.
    EXPECT_EQ(m.value().animations.find("walk")->frames.at(0), "still.png");
}

// Whole numbers print without a decimal point and fractions in their short form, the style the
// error texts above expect, as in "schemaVersion 3" and "2.5".
TEST(Manifest, NumbersPrintAsAScriptWould) {
    EXPECT_EQ(formatNumber(3), "3");
    EXPECT_EQ(formatNumber(-1), "-1");
    EXPECT_EQ(formatNumber(2.5), "2.5");
    EXPECT_EQ(formatNumber(0.1), "0.1");
}

} // namespace
