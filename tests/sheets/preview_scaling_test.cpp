/*
 * Checks how a picture is scaled down for a preview: first the resulting size, then the colours.
 * Plain one-colour pictures cover the size rules, and a hand-painted strip shows how pixels are
 * averaged when some are transparent.
 */
#include "sheet_pictures.h"
#include "ui/settings/sheets/preview_scaling.h"

#include <gtest/gtest.h>

namespace tiko::test {
namespace {

using ui::sheets::RgbaImage;
using ui::sheets::shrinkToFit;

TEST(PreviewScaling, ShrinksToFitTheSquareKeepingItsProportions) {
    struct Case {
        int width, height, side, expectWidth, expectHeight;
    };
    // 1000x3 in 10 scales by 1/100, which would leave no height, so it is held at 1. A picture
    // that already fits is not enlarged, and a side of 0 leaves the size alone.
    for (const Case c :
         {Case{512, 1024, 64, 32, 64}, Case{1024, 512, 64, 64, 32}, Case{300, 300, 96, 96, 96},
          Case{1000, 3, 10, 10, 1}, Case{40, 20, 64, 40, 20}, Case{40, 20, 0, 40, 20}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " in " +
                     std::to_string(c.side));
        const RgbaImage small = shrinkToFit(filledPicture(c.width, c.height, kInk), c.side);
        EXPECT_EQ(small.width, c.expectWidth);
        EXPECT_EQ(small.height, c.expectHeight);
        EXPECT_EQ(small.pixels.size(), std::size_t(c.expectWidth * c.expectHeight * 4));
        EXPECT_EQ(pixelAt(small, c.expectWidth - 1, c.expectHeight - 1), kInk);
    }
}

TEST(PreviewScaling, AveragesEachBlockAndTransparencyLendsNoColour) {
    // Four columns: red, blue, then red beside transparent black, then transparent only.
    RgbaImage picture = filledPicture(8, 2, kClear);
    fillBox(picture, 0, 0, 2, 2, {200, 0, 0, 255});
    fillBox(picture, 2, 0, 4, 2, {0, 0, 200, 255});
    fillBox(picture, 4, 0, 5, 2, {200, 0, 0, 255});
    const RgbaImage small = shrinkToFit(picture, 4);
    ASSERT_EQ(small.width, 4);
    ASSERT_EQ(small.height, 1);
    EXPECT_EQ(pixelAt(small, 0, 0), (Rgba{200, 0, 0, 255}));
    EXPECT_EQ(pixelAt(small, 1, 0), (Rgba{0, 0, 200, 255}));
    // Two opaque and two clear pixels average to alpha 127.5, rounded to 128. Red is weighted by
    // alpha and stays 200; a plain average would darken it to 100.
    EXPECT_EQ(pixelAt(small, 2, 0), (Rgba{200, 0, 0, 128})) << "half covered, still red";
    EXPECT_EQ(pixelAt(small, 3, 0), kClear);
}

} // namespace
} // namespace tiko::test
