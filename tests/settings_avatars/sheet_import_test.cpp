/*
 * Checks the steps from a picked sheet file to its cut cells: the size check, the background
 * options and the SheetSlicing that runs the jobs. EraseOptions turns the switches and the slider
 * into the SliceOptions a slicing is started with. SheetSlicing keeps the file's bytes so it can
 * cut them again with other options. Its results come from a worker thread through the page's
 * queue, so a sheet or an error appears only once the test has run that queue.
 */
#include "slicing_rig.h"

#include <gtest/gtest.h>

namespace tiko::test {
namespace {

using namespace tiko::ui::settings_avatars;
using ui::sheets::SliceOptions;

TEST(SheetFile, IsCheckedByItsSizeBeforeItIsRead) {
    EXPECT_EQ(sheetFileProblem("me.png", 0), "\"me.png\" is empty.");
    EXPECT_EQ(sheetFileProblem("me.png", 1), std::nullopt);
    // The limit itself is still allowed; one byte more is refused.
    EXPECT_EQ(sheetFileProblem("me.png", kSheetFileLimit), std::nullopt);
    EXPECT_EQ(sheetFileProblem("me.png", kSheetFileLimit + 1), "\"me.png\" is larger than 64 MB.");
}

TEST(EraseOptions, FollowTheSwitchesAndKeepTheSliderOnItsSteps) {
    struct Case {
        const char* what;
        bool removeBackground;
        int toleranceBefore;
        bool optimize;
        bool changed; // setOptimize's answer
        int tolerance;
        bool optimizedSlice; // what the slicer is asked for
    };
    const Case cases[] = {
        {"optimising raises a lower tolerance", true, 72, true, true, 96, true},
        {"and keeps a higher one", true, 120, true, true, 120, true},
        {"an unchanged switch changes nothing", true, 72, false, false, 72, false},
        {"not while removal is off", false, 72, true, false, 72, false},
    };
    for (const Case& c : cases) {
        // Fresh options have removal on and optimising off, which is why switching optimising off
        // in the third case counts as no change.
        EraseOptions options;
        options.setTolerance(c.toleranceBefore);
        options.setRemoveBackground(c.removeBackground);
        EXPECT_EQ(options.tuningEnabled(), c.removeBackground) << c.what;
        // The answer says whether the switch really moved. With removal off the request is
        // refused, and the tolerance stays at 72 instead of rising to 96.
        EXPECT_EQ(options.setOptimize(c.optimize), c.changed) << c.what;
        EXPECT_EQ(options.tolerance(), c.tolerance) << c.what;
        const SliceOptions slice = options.sliceOptions(4, 8);
        EXPECT_EQ(slice.columns, 4);
        EXPECT_EQ(slice.rows, 8);
        EXPECT_EQ(slice.removeBackground, c.removeBackground) << c.what;
        EXPECT_EQ(slice.optimizeBackground, c.optimizedSlice) << c.what;
        EXPECT_EQ(slice.backgroundTolerance, c.tolerance) << c.what;
        EXPECT_EQ(slice.previewSide, kSheetPreviewSide) << "previews are shrunk off the page";
    }

    // Switched on, then removal turned off: the slicer is not asked to optimise.
    EraseOptions options;
    ASSERT_TRUE(options.setOptimize(true));
    options.setRemoveBackground(false);
    EXPECT_FALSE(options.sliceOptions(8, 4).optimizeBackground);

    // Values are held between 40 and 140 and rounded to the nearest multiple of 4, with the
    // midpoint going up: 41 becomes 40, 42 becomes 44, 97 becomes 96 and 98 becomes 100. The
    // slider is still followed here although removal is off.
    const std::pair<int, int> slider[] = {{0, 40},  {39, 40},  {40, 40},   {41, 40},   {42, 44},
                                          {97, 96}, {98, 100}, {138, 140}, {140, 140}, {500, 140}};
    for (const auto& [asked, kept] : slider) {
        options.setTolerance(asked);
        EXPECT_EQ(options.tolerance(), kept) << asked;
    }
}

struct SheetSlicingTest : ::testing::Test {
    SlicingRig rig;
    int changes = 0;
    // Declared last so that it is destroyed first: its starter and its change callback use the two
    // members above.
    SheetSlicing slicing{rig.starter(), [this] { ++changes; }};
};

TEST_F(SheetSlicingTest, SlicingAgainUsesTheKeptFileAndKeepsTheSheetMeanwhile) {
    slicing.sliceAgain({});
    EXPECT_TRUE(rig.started.empty()) << "nothing to slice yet";

    slicing.slice("the-file", {});
    EXPECT_TRUE(slicing.working());
    ASSERT_TRUE(rig.page.runNext());
    EXPECT_FALSE(slicing.working());
    ASSERT_TRUE(slicing.sheet());

    SliceOptions other;
    other.backgroundTolerance = 120;
    slicing.sliceAgain(other);
    ASSERT_EQ(rig.started.size(), 2u);
    EXPECT_EQ(rig.started[1].bytes, "the-file");
    EXPECT_EQ(rig.started[1].options.backgroundTolerance, 120);
    EXPECT_TRUE(slicing.sheet()) << "the sheet before stays until the new one is cut";
    ASSERT_TRUE(rig.page.runNext());

    // The codec is shared with the worker's jobs, so it is changed only after the result of the
    // previous one has been handled.
    rig.codec->decodeError = "broken";
    slicing.slice("bad-file", {});
    EXPECT_FALSE(slicing.sheet()) << "another file drops the sheet of the one before";
    ASSERT_TRUE(rig.page.runNext());
    ASSERT_TRUE(slicing.error());
    EXPECT_NE(slicing.error()->find("broken"), std::string::npos);
    EXPECT_FALSE(slicing.sheet());
}

TEST_F(SheetSlicingTest, OnlyTheNewestSlicingIsKept) {
    rig.codec->picture = figureSheet({3});
    slicing.slice("first", {});
    // Waiting here makes sure the first job has finished with its picture before the codec is
    // given another.
    ASSERT_TRUE(rig.page.waitForPosted(1)); // its result is on its way to the page
    rig.codec->picture = figureSheet();
    slicing.slice("second", {});
    ASSERT_TRUE(rig.page.runNext()); // the first one's, given up
    EXPECT_TRUE(slicing.working());
    EXPECT_FALSE(slicing.sheet());
    ASSERT_TRUE(rig.page.runNext());
    ASSERT_TRUE(slicing.sheet());
    // Cell 3 was blank in the first picture, so an empty cell here would mean that the outdated
    // result had been kept.
    for (const auto& cell : slicing.sheet()->cells) {
        EXPECT_FALSE(cell.isEmpty) << "cell " << cell.index << " is from the first sheet";
    }
}

TEST_F(SheetSlicingTest, DiscardingDropsTheFileAndTheSlicingUnderWay) {
    slicing.slice("the-file", {});
    ASSERT_TRUE(rig.page.waitForPosted(1));
    slicing.discard();
    // Counted after discard, which may report a change of its own; only a late delivery would
    // raise it further.
    const int changesAfterDiscard = changes;
    ASSERT_TRUE(rig.page.runNext());
    EXPECT_EQ(changes, changesAfterDiscard) << "a cancelled result is not delivered";
    EXPECT_FALSE(slicing.working());
    EXPECT_FALSE(slicing.hasFile());
    EXPECT_FALSE(slicing.sheet());
    // The bytes went with the discard, so there is nothing to cut again and the count of started
    // jobs stays at 1.
    slicing.sliceAgain({});
    EXPECT_EQ(rig.started.size(), 1u);
}

} // namespace
} // namespace tiko::test
