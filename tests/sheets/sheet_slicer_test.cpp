/*
 * Runs the whole slicing of a sheet on painted pictures, with a fake codec in place of real image
 * files. A test paints figures at known places, slices the sheet and checks the cells, their
 * previews and the report. Most sheets start out transparent, so background removal stays off
 * unless a test is about it. Figures are placed by exact pixel, and the expected boxes and counts
 * follow from those positions.
 */
#include "sheet_pictures.h"
#include "support/fake_sheet_codec.h"
#include "support/page_log_capture.h"
#include "ui/settings/sheets/sheet_slicer.h"
#include "ui/shared/logger/page_logger.h"

#include <gtest/gtest.h>

namespace tiko::test {
namespace {

using ui::sheets::ContentBounds;
using ui::sheets::RgbaImage;
using ui::sheets::SlicedSheet;
using ui::sheets::SliceOptions;

SliceOptions grid(int columns, int rows, bool removeBackground = false) {
    SliceOptions options;
    options.columns = columns;
    options.rows = rows;
    options.removeBackground = removeBackground;
    return options;
}

std::size_t opaqueCount(const RgbaImage& image) {
    std::size_t n = 0;
    // Starts at 3 to visit the alpha bytes alone; a pixel with alpha 16 or less does not count as
    // opaque.
    for (std::size_t i = 3; i < image.pixels.size(); i += 4) {
        n += image.pixels[i] > 16 ? 1 : 0;
    }
    return n;
}

// Right and bottom are exclusive, as in fillBox, so a lone box painted with certain corners is
// reported with the same four numbers.
std::optional<ContentBounds> boxOf(const RgbaImage& image) {
    return ui::sheets::contentBox(image);
}

class SheetSlicer : public ::testing::Test {
protected:
    // The picture travels through the codec, so the bytes handed over are just a placeholder. It
    // is taken by value, which leaves the caller's sheet unchanged.
    Result<SlicedSheet> slice(RgbaImage picture, const SliceOptions& options) {
        codec.picture = std::move(picture);
        return ui::sheets::sliceSheetFile("sheet bytes", options, codec);
    }
    // GoogleTest builds a new fixture for each test, so a failure switched on in one test does not
    // reach the next.
    FakeSheetCodec codec;
};

TEST_F(SheetSlicer, RefusesWhatCannotBeCut) {
    struct Row {
        int width, height, columns, rows;
        std::string error;
    };
    // A cell needs at least 8 pixels each way: 60 / 8 is 7.5 and 31 / 4 is 7.75, so both are
    // refused. The messages are split after \x97 because the digits that follow would be read as
    // part of the escape.
    for (const Row& row : {
             Row{80, 40, 0, 4, "The grid must have at least one row and column."},
             Row{80, 40, 8, 0, "The grid must have at least one row and column."},
             Row{60, 40, 8, 4,
                 "That image is only 60\xC3\x97"
                 "40, which is too small to cut into 8\xC3\x97"
                 "4 poses."},
             Row{64, 31, 8, 4,
                 "That image is only 64\xC3\x97"
                 "31, which is too small to cut into 8\xC3\x97"
                 "4 poses."},
         }) {
        const auto result =
            slice(filledPicture(row.width, row.height, kInk), grid(row.columns, row.rows));
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error(), row.error);
    }
    EXPECT_TRUE(slice(filledPicture(64, 32, kInk), grid(8, 4)).ok()) << "8 × 8 cells are enough";
}

TEST_F(SheetSlicer, ReportsFilesThatAreNoPictureAndCellsThatCannotBeWritten) {
    codec.decodeError = "Image size could not be read: Unsupported image format";
    auto result = ui::sheets::sliceSheetFile("not a picture", grid(8, 4), codec);
    EXPECT_EQ(result.error(), "That file could not be read as an image. Image size could not be "
                              "read: Unsupported image format");
    // Cleared first, or the second run would stop at decoding and not get as far as the encoder.
    codec.decodeError.clear();
    codec.failEncoding = true;
    result = slice(filledPicture(80, 40, kInk), grid(8, 4));
    EXPECT_EQ(result.error(), "The sliced pose could not be encoded as a PNG.");
}

TEST_F(SheetSlicer, FeetBelowTheRowLineMoveTheEdgeToTheNextEmptyLine) {
    // One column, two rows of 50: the upper figure reaches line 58, the lower starts at 66.
    RgbaImage sheet = filledPicture(40, 100, kClear);
    fillBox(sheet, 10, 10, 30, 59, kInk);
    fillBox(sheet, 12, 66, 28, 96, kInk);
    const auto result = slice(sheet, grid(1, 2));
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(result->report.bandRowEdges, (std::vector<std::vector<int>>{{0, 59, 100}}));
    EXPECT_EQ(result->report.evenRowEdges, (std::vector<int>{0, 50, 100}));
    // The taller row sets the height: 59 lines against 41. The lower row is therefore moved down
    // by 18, which puts its figure at 66 - 59 + 18 = 25 to 96 - 59 + 18 = 55.
    EXPECT_EQ(result->cellHeight, 59);
    const RgbaImage& upper = result->cells[0].preview;
    EXPECT_EQ(opaqueCount(upper), 20u * 49u) << "the feet are kept whole";
    EXPECT_EQ(boxOf(upper), (ContentBounds{10, 10, 30, 59}));
    // The lower row (41 lines) stands on the same bottom line: its line 100 is the cell's 59.
    EXPECT_EQ(boxOf(result->cells[1].preview), (ContentBounds{12, 25, 28, 55}));
}

TEST_F(SheetSlicer, AFootThatStillCrossesIntoTheNextRowIsRemovedFromThatCell) {
    // No empty line near 50: the upper figure's foot (5 wide) reaches line 58 beside the
    // lower figure's head, which starts at 52.
    RgbaImage sheet = filledPicture(80, 100, kClear);
    fillBox(sheet, 10, 10, 40, 48, kInk);
    // The foot spans columns 20 to 24 and the lower figure starts at 40, so below the cut it is a
    // loose piece that touches nothing.
    fillBox(sheet, 20, 48, 25, 58, kInk);
    fillBox(sheet, 40, 52, 70, 95, kInk);
    const auto result = slice(sheet, grid(1, 2));
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(result->report.bandRowEdges[0][1], 50) << "the sparsest line nearest the split";
    EXPECT_EQ(result->report.fragmentPixelsRemoved, 5 * 8);
    EXPECT_EQ(opaqueCount(result->cells[1].preview), 30u * 43u) << "only the head is left";
}

TEST_F(SheetSlicer, UnevenColumnsGiveCellsOfOneSizeWithEveryFigureWholeOnOneLine) {
    // Four columns of nominally 40: the second figure straddles the nominal edge at 40, the
    // last one is squeezed into the remaining space.
    RgbaImage sheet = filledPicture(160, 50, kClear);
    // Left, top, right and bottom of each figure. All share the bottom 45, so any difference
    // between the cells must come from the slicing.
    const std::vector<std::array<int, 4>> figures = {
        {6, 10, 20, 45}, {34, 12, 52, 45}, {92, 8, 104, 45}, {128, 14, 150, 45}};
    for (const auto& f : figures) {
        fillBox(sheet, f[0], f[1], f[2], f[3], kInk);
    }
    const auto result = slice(sheet, grid(4, 1));
    ASSERT_TRUE(result.ok()) << result.error();
    ASSERT_EQ(result->cells.size(), 4u);
    for (std::size_t i = 0; i < figures.size(); ++i) {
        const RgbaImage& cell = result->cells[i].preview;
        EXPECT_EQ(cell.width, 40);
        EXPECT_EQ(cell.height, 50);
        const auto box = boxOf(cell);
        ASSERT_TRUE(box) << i;
        EXPECT_EQ(box->bottom, 45) << "cell " << i << " stands on the common line";
        EXPECT_EQ(box->top, figures[i][1]) << i;
        const int width = figures[i][2] - figures[i][0];
        EXPECT_LE(box->right - box->left, width) << i;
        // A figure may be narrowed to fit its cell, but by no more than a quarter: the last one,
        // 22 wide, must keep at least 16.
        EXPECT_GE(box->right - box->left, width * 3 / 4) << "cell " << i << " squeezed too far";
        // Left plus right is twice the middle of the box, and 40 is twice the middle of the cell,
        // so 24 allows 12 pixels off centre.
        EXPECT_LE(std::abs((box->left + box->right) - 40), 24) << "cell " << i << " off centre";
    }
}

TEST_F(SheetSlicer, ABlankCellIsEmptyAndLeavesBoundsAndBaselineToTheOthers) {
    RgbaImage sheet = filledPicture(80, 40, kClear);
    fillBox(sheet, 45, 10, 70, 36, kInk); // the second cell only
    fillBox(sheet, 5, 5, 6, 6, kInk);     // one stray pixel: below 0.2 % of the first cell
    const auto result = slice(sheet, grid(2, 1));
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_TRUE(result->cells[0].isEmpty);
    EXPECT_FALSE(result->cells[1].isEmpty);
    EXPECT_EQ(result->cells[1].index, 1);
    // Bounds are relative to the cell: 45 and 70 on the sheet become 5 and 30 after taking off the
    // 40 of the first column. The baseline is the bottom as a share of the cell height.
    EXPECT_EQ(result->contentBounds, (ContentBounds{5, 10, 30, 36}));
    ASSERT_TRUE(result->baselineY);
    EXPECT_DOUBLE_EQ(*result->baselineY, 36.0 / 40.0);
}

TEST_F(SheetSlicer, ABlankSheetHasNoBoundsAndNoBaseline) {
    const auto result = slice(filledPicture(80, 40, kClear), grid(2, 2));
    ASSERT_TRUE(result.ok()) << result.error();
    for (const auto& cell : result->cells) {
        EXPECT_TRUE(cell.isEmpty);
        // Blank cells are still encoded, at the full cell size, so positions in the list keep
        // matching the grid.
        EXPECT_EQ(cell.data, "40x20");
    }
    EXPECT_FALSE(result->contentBounds);
    EXPECT_FALSE(result->baselineY);
}

TEST_F(SheetSlicer, PreviewsAreShrunkButTheCellsKeepTheirSize) {
    RgbaImage sheet = filledPicture(80, 40, kClear);
    fillBox(sheet, 45, 10, 70, 36, kInk);
    SliceOptions options = grid(2, 1);
    options.previewSide = 10;
    const auto result = slice(sheet, options);
    ASSERT_TRUE(result.ok()) << result.error();
    for (const auto& cell : result->cells) {
        EXPECT_EQ(cell.data, "40x40");
        EXPECT_EQ(cell.preview.width, 10);
        EXPECT_EQ(cell.preview.height, 10);
    }
    EXPECT_FALSE(result->cells[1].isEmpty);
    // A box measured on the 10-pixel preview could not reach 36.
    EXPECT_EQ(result->contentBounds, (ContentBounds{5, 10, 30, 36})) << "measured at full size";
}

TEST_F(SheetSlicer, TheOptimisedEraseDefaultsToTheWiderTolerance) {
    // A patch by the border, 85 away from the green: background only at tolerance 96.
    for (const auto& [optimize, tolerance, patchRemoved] :
         {std::tuple{false, std::optional<double>{}, false},
          {true, std::optional<double>{}, true},
          {true, std::optional<double>{72.0}, false}}) {
        RgbaImage sheet = filledPicture(80, 40, kGreenScreen);
        // Against the green (0, 177, 64) the patch differs by 77 and 36, and the root of 77² + 36²
        // is 85. That lies between 72 and 96, so the tolerance alone decides.
        fillBox(sheet, 1, 1, 5, 5, Rgba{0, 100, 100, 255}); // no green excess: no halo either
        fillBox(sheet, 12, 8, 28, 36, kInk);
        fillBox(sheet, 52, 8, 68, 36, kInk);
        SliceOptions options = grid(2, 1, true);
        options.optimizeBackground = optimize;
        options.backgroundTolerance = tolerance;
        const auto result = slice(sheet, options);
        ASSERT_TRUE(result.ok()) << result.error();
        EXPECT_TRUE(result->removedBackground);
        const RgbaImage& first = result->cells[0].preview;
        EXPECT_EQ(boxOf(first)->top == 1, !patchRemoved) << optimize;
    }
}

TEST_F(SheetSlicer, TheLogLineNamesTheCellsAndTheRowEdges) {
    RgbaImage sheet = filledPicture(80, 40, kGreenScreen);
    fillBox(sheet, 10, 10, 30, 36, kInk);
    const auto result = slice(sheet, grid(2, 1, true));
    ASSERT_TRUE(result.ok());
    PageLogCapture capture;
    capture.setVerbose(true);
    ui::PageLogger log("CHARACTER", capture);
    ui::sheets::logSlicedSheet(log, *result);
    // Stops here if nothing was logged, since the next check reads the first line.
    ASSERT_EQ(capture.lines.size(), 1u);
    // The whole line is compared, including the order of the keys. "rowEdges" holds one list for
    // each column, hence [0,40] twice for two columns of a single row.
    EXPECT_EQ(capture.lines[0],
              "[CHARACTER] Sliced a sheet into 2 cell(s) of 40\xC3\x97"
              "40 {\"evenRowEdges\":[0,40],\"fragmentPixelsRemoved\":0,\"removedBackground\":"
              "true,\"rowEdges\":[[0,40],[0,40]]}");
}

} // namespace
} // namespace tiko::test
