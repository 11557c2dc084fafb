/*
 * Checks the fixed tables of poses and packs, and the mapping from a pose and frame to a cell of a
 * sheet. The general rules are tested over the whole catalogue first, then single entries are
 * compared with literal values. Lookups by id return a pointer, null for an unknown id.
 */
#include "ui/shared/characters/pose_catalogue.h"

#include <gtest/gtest.h>
#include <set>

using namespace tiko::ui;

namespace {

TEST(PoseCatalogue, TwentyFourPosesWithConsistentPlayback) {
    const auto& all = poseCatalogue();
    ASSERT_EQ(all.size(), 24u);
    std::set<std::string> ids;
    for (const PoseDefinition& p : all) {
        ids.insert(p.id);
        EXPECT_EQ(p.sourceFacing, "right") << p.id;
        // Frames and durations are parallel lists matched by position, so their lengths must
        // agree.
        EXPECT_EQ(p.playback.sequence.size(), p.playback.frameDurations.size()) << p.id;
        EXPECT_EQ(p.playback.exit.size(), p.playback.exitDurations.size()) << p.id;
        for (int f : p.playback.sequence) {
            EXPECT_TRUE(f >= 0 && f < kPoseFrameCount) << p.id;
        }
        if (p.playback.loopFrom) {
            // loopFrom is a position in the sequence, not a frame number, and a pose has one
            // exactly when it loops.
            EXPECT_LT(*p.playback.loopFrom, int(p.playback.sequence.size())) << p.id;
        }
        EXPECT_EQ(p.playback.loopFrom.has_value(), p.loop) << p.id;
        EXPECT_FALSE(p.description.empty()) << p.id;
    }
    // The ids went into a set, so a duplicate would leave fewer than 24.
    EXPECT_EQ(ids.size(), 24u);
    // Spot checks against the table.
    const PoseDefinition* meditate = findPose("meditate");
    ASSERT_NE(meditate, nullptr);
    EXPECT_EQ(meditate->playback.sequence, (std::vector<int>{0, 1, 2, 3, 2}));
    EXPECT_EQ(meditate->playback.frameDurations, (std::vector<double>{0.55, 1.2, 1.5, 1.2, 1.5}));
    const PoseDefinition* reading = findPose("reading");
    EXPECT_EQ(reading->playback.loopFrom, 0);
    EXPECT_EQ(reading->playback.exit, std::vector<int>{1});
    EXPECT_EQ(findPose("panic")->motionKind, MotionKind::RoamDash);
    EXPECT_EQ(findPose("panic")->label, "Panic Dash");
    EXPECT_TRUE(findPose("panic")->playback.exit.empty());
    EXPECT_EQ(findPose("dizzy")->playback.sequence, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(findPose("sit")->ambientWeight, 10);
    EXPECT_FALSE(findPose("sit")->loop);
    EXPECT_EQ(findPose("idle"), nullptr);
}

TEST(PosePacks, ThreePacksCoverTheCatalogueOnce) {
    // A multiset keeps repeats. 24 entries here and 24 distinct ones below mean that no pose is in
    // two packs.
    std::multiset<std::string> seen;
    for (const PosePackDefinition& pack : posePacks()) {
        for (const std::string& pose : pack.poses) {
            EXPECT_TRUE(isCataloguePose(pose)) << pose;
            seen.insert(pose);
        }
    }
    EXPECT_EQ(seen.size(), 24u);
    EXPECT_EQ(std::set<std::string>(seen.begin(), seen.end()).size(), 24u);
    EXPECT_EQ(findPosePack("focus")->name, "Focus & Breaktime");
    EXPECT_EQ(findPosePack("action")->poses[0], "peek");
    EXPECT_EQ(findPosePack("nope"), nullptr);
}

TEST(PosePacks, SheetCellOrders) {
    // 8x4: pose 2r in columns 0-3 of row r, pose 2r+1 in columns 4-7.
    EXPECT_EQ(poseSheetCell("8x4", 0, 0).row, 0);
    // Pose 1 is the right half of row 0, so its frame 2 is in column 4 + 2 = 6. Pose 5 = 2 * 2 + 1
    // is the right half of row 2.
    EXPECT_EQ(poseSheetCell("8x4", 1, 2).column, 6);
    EXPECT_EQ(poseSheetCell("8x4", 5, 3).row, 2);
    EXPECT_EQ(poseSheetCell("8x4", 5, 3).column, 7);
    // Pose 7 in row 3 shows that 8x4 is the default; with 4x8 it would be row 7.
    EXPECT_EQ(poseSheetCell("", 7, 0).row, 3); // the default orientation
    // 4x8: one pose per row.
    EXPECT_EQ(poseSheetCell("4x8", 5, 3).row, 5);
    EXPECT_EQ(poseSheetCell("4x8", 5, 3).column, 3);
}

} // namespace
