// Cuts up the committed test sheets (drawn by tiko_artgen --test-sheets) and holds every cell
// against the frame that was laid out there before the sheet's faults were added.
#include "test_sheets.h"
#include "ui/settings/sheets/background_removal.h"
#include "ui/settings/sheets/halo_removal.h"
#include "ui/settings/sheets/qt_sheet_codec.h"
#include "ui/settings/sheets/sheet_slicer.h"

#include <QFile>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace tiko::test {
namespace {

using artgen::TestSheet;
using ui::sheets::ContentBounds;
using ui::sheets::RgbaImage;
using ui::sheets::SlicedSheet;
using ui::sheets::SliceOptions;

std::string fixtureBytes(const std::string& file) {
    std::ifstream in(std::string(TIKO_SHEET_FIXTURES) + "/" + file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

const TestSheet& sheetNamed(const std::string& file) {
    static const std::vector<TestSheet> sheets = artgen::testSheets();
    for (const TestSheet& s : sheets) {
        if (s.file == file) {
            return s;
        }
    }
    throw std::runtime_error("no test sheet " + file);
}

RgbaImage toRgba(const QImage& image) {
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    RgbaImage out = RgbaImage::transparent(rgba.width(), rgba.height());
    for (int y = 0; y < rgba.height(); ++y) {
        std::copy_n(rgba.constScanLine(y), rgba.width() * 4, out.at(0, y));
    }
    return out;
}

ContentBounds boxOf(const RgbaImage& image) {
    const auto box = ui::sheets::contentBox(image);
    return box ? *box : ContentBounds{};
}

// How far a sliced cell is from the frame it came from, with the frame's top-left corner put
// at (dx, dy) in the cell.
struct Likeness {
    double overlap = 0;    // shared drawn pixels ÷ drawn pixels of either
    double colourDiff = 0; // mean RGB difference over the shared drawn pixels
};

Likeness likenessAt(const RgbaImage& cell, const RgbaImage& frame, int dx, int dy) {
    long both = 0;
    long either = 0;
    double diff = 0;
    const auto drawn = [](const RgbaImage& image, int x, int y) {
        return x >= 0 && y >= 0 && x < image.width && y < image.height && image.alpha(x, y) >= 128;
    };
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            const bool inFrame = drawn(frame, x, y);
            const bool inCell = drawn(cell, x + dx, y + dy);
            either += (inFrame || inCell) ? 1 : 0;
            if (inFrame && inCell) {
                ++both;
                for (int c = 0; c < 3; ++c) {
                    diff += std::abs(cell.at(x + dx, y + dy)[c] - frame.at(x, y)[c]);
                }
            }
        }
    }
    // Drawn cell pixels that no frame pixel lands on.
    for (int y = 0; y < cell.height; ++y) {
        for (int x = 0; x < cell.width; ++x) {
            const int fx = x - dx, fy = y - dy;
            const bool coveredByFrame = fx >= 0 && fy >= 0 && fx < frame.width && fy < frame.height;
            either += (!coveredByFrame && drawn(cell, x, y)) ? 1 : 0;
        }
    }
    Likeness l;
    l.overlap = either ? double(both) / double(either) : 0;
    l.colourDiff = both ? diff / (3.0 * double(both)) : 255;
    return l;
}

// The best horizontal fit near the content boxes' alignment (a cell is centred on its source
// column, not on its figure); the vertical place is where bottom alignment puts it.
Likeness likeness(const RgbaImage& cell, const RgbaImage& frame, int dy) {
    const int guess = boxOf(cell).left - boxOf(frame).left;
    Likeness best;
    for (int dx = guess - 3; dx <= guess + 3; ++dx) {
        const Likeness l = likenessAt(cell, frame, dx, dy);
        if (l.overlap > best.overlap) {
            best = l;
        }
    }
    return best;
}

struct Tolerance {
    double overlap;
    double colourDiff;
    int size;
};

class GeneratedSheet : public ::testing::Test {
protected:
    Result<SlicedSheet> slice(const TestSheet& sheet, bool optimize) {
        SliceOptions options;
        options.columns = sheet.columns;
        options.rows = sheet.rows;
        options.optimizeBackground = optimize;
        return ui::sheets::sliceSheetFile(fixtureBytes(sheet.file), options, codec);
    }

    // Every cell (but the ones in `skip`) looks like its frame and stands where its frame
    // stood, relative to the bottom line of its row.
    void expectFramesBack(const TestSheet& sheet, const SlicedSheet& sliced, Tolerance tolerance,
                          std::vector<std::size_t> skip = {}) {
        ASSERT_EQ(sliced.cells.size(), sheet.cells.size());
        EXPECT_EQ(sliced.cellWidth, sheet.size.width() / sheet.columns);
        for (std::size_t i = 0; i < sheet.cells.size(); ++i) {
            if (std::find(skip.begin(), skip.end(), i) != skip.end()) {
                continue;
            }
            const RgbaImage frame = toRgba(artgen::renderSheetFrame(sheet, sheet.cells[i]));
            const RgbaImage& cell = sliced.cells[i].preview;
            ASSERT_FALSE(sliced.cells[i].isEmpty) << sheet.file << " cell " << i;
            // Bottom-aligned: the sheet's line bottom(r) is the cell's last line.
            const std::size_t row = i / std::size_t(sheet.columns);
            int rowBottom = 0;
            for (const auto& band : sliced.report.bandRowEdges) {
                rowBottom = std::max(rowBottom, band[row + 1]);
            }
            const int frameTop = sliced.cellHeight - (rowBottom - sheet.cells[i].box.top());
            EXPECT_NEAR(boxOf(cell).bottom, frameTop + boxOf(frame).bottom, tolerance.size)
                << sheet.file << " cell " << i;
            const Likeness l = likeness(cell, frame, frameTop);
            EXPECT_GE(l.overlap, tolerance.overlap) << sheet.file << " cell " << i;
            EXPECT_LE(l.colourDiff, tolerance.colourDiff) << sheet.file << " cell " << i;
        }
    }

    ui::sheets::QtSheetCodec codec;
};

TEST_F(GeneratedSheet, AFlatBackgroundWithUnevenRowsAndAFootBelowTheLine) {
    const TestSheet& sheet = sheetNamed("avatar-8x4-flat.png");
    const auto sliced = slice(sheet, false);
    ASSERT_TRUE(sliced.ok()) << sliced.error();
    EXPECT_TRUE(sliced->removedBackground);
    EXPECT_EQ(sliced->report.fragmentPixelsRemoved, 0);
    // The kicked foot of cell 2 is kept whole: the edge went down to the empty line below it.
    expectFramesBack(sheet, *sliced, {0.96, 3, 1});
    EXPECT_GT(sliced->report.bandRowEdges[2][1], sliced->report.evenRowEdges[1]);
    ASSERT_TRUE(sliced->baselineY);
    EXPECT_DOUBLE_EQ(*sliced->baselineY,
                     double(boxOf(sliced->cells[0].preview).bottom) / sliced->cellHeight);
}

TEST_F(GeneratedSheet, PosePackSheetsInBothLayouts) {
    for (const char* file : {"poses-everyday-4x8-flat.png", "poses-everyday-8x4-green.png"}) {
        const TestSheet& sheet = sheetNamed(file);
        const auto sliced = slice(sheet, false);
        ASSERT_TRUE(sliced.ok()) << sliced.error();
        // In the 8x4 sheet the foot of cell 9 crosses into row 3: cut off there and cleared
        // from cell 17 as a fragment, which then matches its own frame.
        const bool tight = sheet.rows == 4;
        EXPECT_EQ(sliced->report.fragmentPixelsRemoved > 0, tight) << file;
        expectFramesBack(sheet, *sliced, {0.96, 3, 1},
                         tight ? std::vector<std::size_t>{9} : std::vector<std::size_t>{});
    }
}

TEST_F(GeneratedSheet, JpegArtefactsOnGreen) {
    const TestSheet& sheet = sheetNamed("avatar-8x4-green.jpg");
    for (const bool optimize : {false, true}) {
        const auto sliced = slice(sheet, optimize);
        ASSERT_TRUE(sliced.ok()) << sliced.error();
        expectFramesBack(sheet, *sliced, {0.9, 16, 2});
    }
}

TEST_F(GeneratedSheet, GreenBleedIsErasedAtTheEdgeOnly) {
    const TestSheet& sheet = sheetNamed("avatar-8x4-green-bleed.png");
    const auto sliced = slice(sheet, true);
    ASSERT_TRUE(sliced.ok()) << sliced.error();
    expectFramesBack(sheet, *sliced, {0.94, 6, 2});
    // No green fringe is left next to the cleared background.
    for (const auto& cell : sliced->cells) {
        const RgbaImage& p = cell.preview;
        int fringe = 0;
        for (int y = 1; y + 1 < p.height; ++y) {
            for (int x = 1; x + 1 < p.width; ++x) {
                const std::uint8_t* px = p.at(x, y);
                const bool edge = p.alpha(x - 1, y) == 0 || p.alpha(x + 1, y) == 0 ||
                                  p.alpha(x, y - 1) == 0 || p.alpha(x, y + 1) == 0;
                fringe += (edge && px[3] > 0 && px[1] > std::max(px[0], px[2]) + 12) ? 1 : 0;
            }
        }
        EXPECT_EQ(fringe, 0) << "cell " << cell.index;
    }
}

TEST_F(GeneratedSheet, HaloRemovalNeverTouchesTheGreenShirt) {
    const TestSheet& sheet = sheetNamed("avatar-8x4-green-bleed.png");
    const auto decoded = codec.decode(fixtureBytes(sheet.file));
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    RgbaImage image = *decoded;
    ASSERT_TRUE(ui::sheets::removeBackground(image, 96));
    const RgbaImage before = image;
    const auto isShirt = [](const std::uint8_t* px) {
        return px[0] == 0x22 && px[1] == 0xb1 && px[2] == 0x4c && px[3] == 255;
    };
    const auto nearClear = [&before](int x, int y) {
        for (int dy = -2; dy <= 2; ++dy) {
            for (int dx = -2; dx <= 2; ++dx) {
                const int xx = x + dx, yy = y + dy;
                if (xx >= 0 && yy >= 0 && xx < before.width && yy < before.height &&
                    before.alpha(xx, yy) == 0) {
                    return true;
                }
            }
        }
        return false;
    };
    int shirt = 0;
    for (int y = 0; y < before.height; ++y) {
        for (int x = 0; x < before.width; ++x) {
            shirt += isShirt(before.at(x, y)) ? 1 : 0;
        }
    }
    // Enclosed by the outline, the shirt survives the background erase, although its green
    // is within the tolerance of the green screen. Its green stands 101 above its red and
    // blue: a halo pass over every pixel would clear it completely.
    ASSERT_GT(shirt, 32 * 100);

    const int changed = ui::sheets::removeHalo(image);
    EXPECT_GT(changed, 1000) << "the bled outline is taken in";
    int shirtAfter = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const bool differs = !std::equal(image.at(x, y), image.at(x, y) + 4, before.at(x, y));
            if (differs) {
                ASSERT_TRUE(nearClear(x, y)) << "changed away from the edge at " << x << "," << y;
            }
            shirtAfter += isShirt(image.at(x, y)) ? 1 : 0;
        }
    }
    EXPECT_EQ(shirtAfter, shirt);
}

} // namespace
} // namespace tiko::test
