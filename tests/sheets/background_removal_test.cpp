#include "sheet_pictures.h"
#include "ui/settings/sheets/background_removal.h"
#include "ui/settings/sheets/halo_removal.h"

#include <gtest/gtest.h>

namespace tiko::test {
namespace {

using ui::sheets::removeBackground;
using ui::sheets::removeHalo;
using ui::sheets::RgbaImage;

// A 40 × 40 picture on `ground` with a 12 × 12 ink square holding a 4 × 4 window of ground
// colour in its middle (enclosed, not reachable from the border).
RgbaImage figureOn(Rgba ground) {
    RgbaImage image = filledPicture(40, 40, ground);
    fillBox(image, 14, 14, 26, 26, kInk);
    fillBox(image, 18, 18, 22, 22, ground);
    return image;
}

TEST(BackgroundRemoval, FlatGreenGoesButEnclosedGreenAndTheFigureStay) {
    RgbaImage image = figureOn(kGreenScreen);
    EXPECT_TRUE(removeBackground(image, 72));
    EXPECT_EQ(pixelAt(image, 0, 0), kClear);
    EXPECT_EQ(pixelAt(image, 13, 20), kClear);
    EXPECT_EQ(pixelAt(image, 14, 20), kInk);
    EXPECT_EQ(pixelAt(image, 20, 20), kGreenScreen);
}

TEST(BackgroundRemoval, ASheetThatIsAlreadyTransparentIsNotTouched) {
    RgbaImage image = figureOn(kClear);
    fillBox(image, 1, 1, 5, 5, kGreenScreen); // green, but the corners are clear
    const RgbaImage before = image;
    EXPECT_FALSE(removeBackground(image, 72));
    EXPECT_EQ(image.pixels, before.pixels);
}

// The border is painted in `colours` distinct, far-apart colours in stripes.
TEST(BackgroundRemoval, MoreThanFourBorderColoursIsASceneNotABackground) {
    const std::array<Rgba, 5> palette = {Rgba{255, 0, 0, 255}, Rgba{0, 0, 255, 255},
                                         Rgba{255, 255, 0, 255}, Rgba{0, 255, 255, 255},
                                         Rgba{255, 0, 255, 255}};
    for (const auto& [colours, removed] : {std::pair{1, true}, {4, true}, {5, false}}) {
        RgbaImage image = filledPicture(50, 50, palette[0]);
        for (int i = 0; i < colours; ++i) {
            fillBox(image, i * 10, 0, i * 10 + 10, 50, palette[std::size_t(i)]);
        }
        fillBox(image, 20, 20, 30, 30, kInk);
        const RgbaImage before = image;
        EXPECT_EQ(removeBackground(image, 72), removed) << colours << " colours";
        EXPECT_EQ(image.pixels == before.pixels, !removed) << colours << " colours";
    }
}

TEST(BackgroundRemoval, ColoursWithinTheToleranceCountAsBackground) {
    // A blob by the border, 70 and 80 away from the ground colour (in blue).
    for (const auto& [blueShift, tolerance, removed] :
         {std::tuple{70, 72.0, true}, {80, 72.0, false}, {80, 96.0, true}}) {
        RgbaImage image = filledPicture(40, 40, kGreenScreen);
        fillBox(image, 1, 1, 6, 6, Rgba{0x00, 0xB1, std::uint8_t(0x40 + blueShift), 255});
        fillBox(image, 15, 15, 25, 25, kInk);
        removeBackground(image, tolerance);
        EXPECT_EQ(pixelAt(image, 3, 3)[3] == 0, removed) << blueShift << " at " << tolerance;
    }
}

TEST(BackgroundRemoval, AlmostNothingLeftMeansTheBackgroundWasTheCharacter) {
    // 100 × 100 = 10000 pixels: 16 opaque pixels left is below 0.2 %, 25 is above.
    for (const auto& [side, removed] : {std::pair{4, false}, {5, true}}) {
        RgbaImage image = filledPicture(100, 100, kGreenScreen);
        fillBox(image, 50, 50, 50 + side, 50 + side, kInk);
        EXPECT_EQ(removeBackground(image, 72), removed) << side;
    }
}

// A green-eyed figure on a removed green screen, its outline bled green on the outside.
struct HaloRig {
    HaloRig()
        : image(filledPicture(40, 40, kClear)) {
        fillBox(image, 10, 10, 30, 30, Rgba{120, 150, 110, 255}); // bled edge, 1 px wide
        fillBox(image, 11, 11, 29, 29, kInk);
        fillBox(image, 16, 16, 24, 24, kEyeGreen);
    }
    static constexpr Rgba kEyeGreen{30, 200, 60, 255};
    RgbaImage image;
};

TEST(HaloRemoval, SpillAtTheEdgeIsNeutralisedAndTheCharactersOwnGreenStays) {
    HaloRig rig;
    const int changed = removeHalo(rig.image);
    EXPECT_EQ(changed, 20 * 4 - 4); // the ring around the figure
    // m = 120, excess 30: strength (30 - 12) / 28, alpha 255 × (1 - 0.643) = 91.
    EXPECT_EQ(pixelAt(rig.image, 10, 20), (Rgba{120, 120, 110, 91}));
    for (int y = 16; y < 24; ++y) {
        for (int x = 16; x < 24; ++x) {
            ASSERT_EQ(pixelAt(rig.image, x, y), HaloRig::kEyeGreen) << x << "," << y;
        }
    }
}

TEST(HaloRemoval, StrengthFollowsTheExcessGreen) {
    struct Row {
        Rgba before;
        Rgba after;
    };
    for (const Row& row : {
             Row{{100, 200, 90, 255}, {0, 0, 0, 0}},          // strong spill: cleared
             Row{{100, 105, 100, 255}, {100, 100, 100, 255}}, // faint: only the green goes
             Row{{150, 140, 100, 255}, {150, 140, 100, 255}}, // no excess green
             Row{{20, 60, 20, 255}, {20, 20, 20, 227}},       // dark green: limited by G - 55
         }) {
        RgbaImage image = filledPicture(3, 1, kClear);
        fillBox(image, 1, 0, 2, 1, row.before);
        removeHalo(image);
        EXPECT_EQ(pixelAt(image, 1, 0), row.after);
    }
}

TEST(HaloRemoval, GreenFurtherThanTwoPixelsFromTransparencyIsLeftAlone) {
    RgbaImage image = filledPicture(11, 1, kClear);
    fillBox(image, 1, 0, 10, 1, Rgba{100, 200, 90, 255});
    removeHalo(image);
    for (int x = 1; x < 10; ++x) {
        const bool nearEdge = x <= 2 || x >= 8;
        EXPECT_EQ(pixelAt(image, x, 0)[3] == 0, nearEdge) << x;
    }
}

} // namespace
} // namespace tiko::test
