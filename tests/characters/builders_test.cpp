/*
 * Checks the manifests built for imported avatars and pose packs. Still images, a sheet of cells
 * and a pack each have their own builder, which returns either a JSON manifest or an error text
 * meant for the user. The sheet and pack builders are told which cells hold a picture and leave
 * out or replace what is missing.
 */
#include "support/page_log_capture.h"
#include "ui/shared/characters/manifest_builders.h"

#include <gtest/gtest.h>

using namespace tiko::ui;

namespace {

TEST(Builders, StillAvatarManifestIsExact) {
    const auto m = buildStillAvatarManifest("cat-1", "Cat", {{"happy", "png"}, {"idle", "webp"}});
    ASSERT_TRUE(m.ok()) << m.error();
    // Comparing the dumped text means that an additional key fails the test just like a missing or
    // changed one.
    EXPECT_EQ(m.value().dump(), ManifestJson::parse(R"({
        "schemaVersion": 2, "id": "cat-1", "name": "Cat", "version": "1.0.0",
        "author": "Imported by the user", "license": "Supplied by the user",
        "thumbnail": "idle.webp", "frameSize": {"width": 96, "height": 96}, "defaultScale": 1,
        "facing": "right", "anchor": {"x": 0.5, "y": 0.96},
        "hitbox": {"x": 0.12, "y": 0.06, "width": 0.76, "height": 0.9},
        "movement": {"walkSpeed": 55, "runSpeed": 120},
        "stills": {"idle": "idle.webp", "happy": "happy.png"}})")
                                    .dump());
    EXPECT_EQ(buildStillAvatarManifest("c", "C", {{"happy", "png"}}).error(),
              "An avatar needs at least a \"Normal\" image.");
}

TEST(Builders, SheetAvatarManifest) {
    SheetAvatarInput in;
    in.directoryName = "bot";
    in.displayName = "Bot";
    in.cellWidth = 200;
    in.cellHeight = 300;
    // Cells are numbered row by row, eight to a row: 0 to 7 is idle, 8 starts walk and 24 starts
    // jump. File names keep the place in the row, so 0, 2 and 3 give 01, 03 and 04 with a gap.
    for (int c : {0, 2, 3}) {
        in.filled[std::size_t(c)] = true; // idle cells 1, 3, 4
    }
    in.filled[24] = true; // jump
    in.baseline = 0.3;
    in.contentBounds = ContentBounds{20, 15, 180, 290};
    const auto m = buildSheetAvatarManifest(in);
    ASSERT_TRUE(m.ok()) << m.error();
    const ManifestJson& j = m.value();
    EXPECT_EQ(j["thumbnail"], "idle-01.png");
    EXPECT_EQ(j["defaultScale"], 0.4);
    // The baseline of 0.3 is not taken over as it is; the anchor comes out at 0.5.
    EXPECT_EQ(j["anchor"]["y"], 0.5);
    // The bounds are divided by the cell size and widened by 0.02 on each side. Across, 20 / 200 -
    // 0.02 = 0.08 and 160 / 200 + 0.04 = 0.84; down, 275 / 300 + 0.04 = 0.957 after rounding to
    // three places.
    EXPECT_EQ(j["hitbox"]["x"], 0.08);
    EXPECT_EQ(j["hitbox"]["y"], 0.03);
    EXPECT_EQ(j["hitbox"]["width"], 0.84);
    EXPECT_EQ(j["hitbox"]["height"], 0.957);
    EXPECT_EQ(j["animations"]["idle"]["frames"],
              ManifestJson({"idle-01.png", "idle-03.png", "idle-04.png"}));
    EXPECT_EQ(j["animations"]["idle"]["fps"], 6);
    EXPECT_EQ(j["animations"]["jump"]["frames"], ManifestJson({"jump.png"}));
    EXPECT_EQ(j["animations"]["jump"]["loop"], false);
    EXPECT_EQ(j["animations"]["jump"]["fps"], 2);
    // Walk has no cells of its own and borrows the idle frames.
    EXPECT_EQ(j["animations"]["walk"]["frames"], j["animations"]["idle"]["frames"]);
    EXPECT_EQ(j["animations"].size(), 12u);

    in.filled[0] = in.filled[2] = in.filled[3] = false;
    EXPECT_EQ(
        buildSheetAvatarManifest(in).error(),
        "The first row of that sheet came out blank, so there is no standing pose to build on.");
    in.filled[8] = true; // walk only
    in.contentBounds.reset();
    // The borrowing does not work the other way: walk frames cannot replace a missing idle row.
    EXPECT_FALSE(buildSheetAvatarManifest(in).ok());
}

TEST(Builders, PosePackPatch) {
    tiko::test::PageLogCapture log;
    PageLogger logger("CHARACTER", log);
    // Reports every frame as present except one of "cry". That single gap drops the whole pose,
    // leaving 7 of the pack's 8, with a log line but no error.
    auto all = [](const std::string& pose, int frame) { return !(pose == "cry" && frame == 2); };
    const auto builtIn = buildPosePackPatch("everyday", all, 128, 120, false, logger);
    ASSERT_TRUE(builtIn.ok());
    const ManifestJson& a = builtIn.value()["animations"];
    EXPECT_EQ(a.size(), 7u);
    EXPECT_FALSE(a.contains("cry"));
    EXPECT_EQ(a["sit"], ManifestJson::parse(R"({"format":"png-sequence","fps":4,"loop":false,
        "frames":["sit-01.png","sit-02.png","sit-03.png","sit-04.png"]})"));
    EXPECT_EQ(builtIn.value()["frameSize"], ManifestJson::parse(R"({"width":128,"height":120})"));
    EXPECT_TRUE(log.contains("Skipping incomplete pose \"cry\" in pack \"everyday\""));

    const auto user = buildPosePackPatch("focus", all, 64, 64, true, logger);
    // With the user flag set, frames are addressed through the pack's own folder instead of by
    // bare file name.
    EXPECT_EQ(user.value()["animations"]["meditate"]["frames"][0], "poses/focus/meditate-01.png");
    EXPECT_EQ(user.value()["animations"]["meditate"]["loop"], true);
    EXPECT_EQ(buildPosePackPatch("party", all, 1, 1, false, logger).error(),
              "Unknown pose pack id: party");
}

} // namespace
