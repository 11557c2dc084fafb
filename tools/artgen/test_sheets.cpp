/*
 * Draws sprite sheets of Tobble with chosen irregularities and writes them as PNG or JPEG files.
 * Poses come from the animation list by name, get frame boxes from row heights, and are held as
 * cells of a sheet description. Drawing then runs in layers: each cell becomes a transparent
 * frame, the frames are joined on a transparent sheet, that sheet goes over the background, and
 * green spill is added last because it needs the transparent layer to find the drawing's edge.
 * Nothing is kept between calls, so each call rebuilds the poses and sheets.
 */
#include "test_sheets.h"

#include "base/atomic_file.h"
#include "built_in_characters.h"
#include "character_painter.h"
#include "pack_writer.h"
#include "tobble_animations.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <map>

namespace tiko::artgen {
namespace {

// Flat, and far enough from Tobble's own colours that the erase leaves all of him.
const QColor kFlatGround(0x6f, 0x8f, 0xaf);
// The shirt has the same green value, 0xb1, and differs by just 34 in red and 12 in blue, so
// colour alone hardly separates the two.
const QColor kGreenScreen(0x00, 0xb1, 0x40);
// Close to the green screen on purpose: enclosed by the outline, it must survive the erase.
const QColor kShirtGreen(0x22, 0xb1, 0x4c);

// An animation that borrows its frames, such as "wake", gets an empty list here, so taking its
// front() would be undefined.
std::map<std::string, std::vector<Pose>> posesByName() {
    std::map<std::string, std::vector<Pose>> out;
    for (AnimationSpec& a : tobbleAnimations()) {
        out[a.name] = std::move(a.poses);
    }
    return out;
}

// Three loops of 8 frames and eight single poses give 24 + 8 = 32, exactly an 8 × 4 sheet. Adding
// a frame to idle, walk or wave would leave more poses than boxes.
std::vector<Pose> avatarSheetPoses() {
    auto all = posesByName();
    std::vector<Pose> poses;
    // A misspelt name would not fail here: operator[] inserts an empty list, and the sheet would
    // come out short.
    for (const char* loop : {"idle", "walk", "wave"}) {
        poses.insert(poses.end(), all[loop].begin(), all[loop].end());
    }
    for (const char* single :
         {"jump", "fall", "land", "happy", "surprised", "drink", "dragged", "sleep"}) {
        poses.push_back(all[single].front());
    }
    return poses;
}

// The everyday pack in pack order, four frames each.
std::vector<std::vector<Pose>> everydayPoses() {
    auto all = posesByName();
    std::vector<std::vector<Pose>> poses;
    for (const char* id : {"sit", "stretch", "yawn", "laugh", "cry", "angry", "shy", "thinking"}) {
        poses.push_back(all[id]);
    }
    return poses;
}

// Rows of the given heights; each frame box stands `lift` pixels above its row's bottom and
// is centred in its column.
std::vector<QRect> boxesInRows(int columns, int columnWidth, const std::vector<int>& rowHeights,
                               int side, int lift) {
    std::vector<QRect> boxes;
    int bottom = 0;
    for (const int h : rowHeights) {
        bottom += h;
        for (int c = 0; c < columns; ++c) {
            // The box is placed from the row's bottom, so a row lower than the box overlaps its
            // neighbour. With side 80, lift 2 and a first row of 74, the top is 74 - 2 - 80 = -8,
            // and those 8 pixels are clipped by the sheet's edge.
            boxes.emplace_back(c * columnWidth + (columnWidth - side) / 2, bottom - lift - side,
                               side, side);
        }
    }
    return boxes;
}

TestSheet avatarSheet(std::string file, std::vector<int> rowHeights) {
    TestSheet sheet;
    sheet.file = std::move(file);
    int height = 0;
    for (const int h : rowHeights) {
        height += h;
    }
    sheet.size = QSize(8 * 80, height);
    const std::vector<Pose> poses = avatarSheetPoses();
    // Expects four row heights; fewer would give fewer boxes than the 32 poses indexed below.
    const std::vector<QRect> boxes = boxesInRows(8, 80, rowHeights, 80, 2);
    for (std::size_t i = 0; i < poses.size(); ++i) {
        sheet.cells.push_back({poses[i], boxes[i]});
    }
    return sheet;
}

// Lays out eight poses of four frames: one pose per row when stacked, otherwise two side by side.
// The number of row heights must match, 8 or 4, because the cells are sized from the boxes.
TestSheet posePackSheet(std::string file, bool stacked, std::vector<int> rowHeights, int lift) {
    TestSheet sheet;
    sheet.file = std::move(file);
    sheet.columns = stacked ? 4 : 8;
    sheet.rows = stacked ? 8 : 4;
    int height = 0;
    for (const int h : rowHeights) {
        height += h;
    }
    sheet.size = QSize(sheet.columns * 80, height);
    const std::vector<QRect> boxes = boxesInRows(sheet.columns, 80, rowHeights, 80, lift);
    const auto poses = everydayPoses();
    sheet.cells.resize(boxes.size());
    for (std::size_t pose = 0; pose < poses.size(); ++pose) {
        for (std::size_t frame = 0; frame < 4; ++frame) {
            // Pose 3, frame 2 has index 14 in both layouts: row 3, column 2 when stacked, and row
            // 1, column 6 otherwise.
            const std::size_t index =
                stacked ? pose * 4 + frame : (pose / 2) * 8 + (pose % 2) * 4 + frame;
            sheet.cells[index] = {poses[pose][frame], boxes[index]};
        }
    }
    return sheet;
}

// A leg kicked forward and down past the ground line, `down` frame units below it.
void paintKick(QPainter& p, double down) {
    QPainterPath leg;
    leg.moveTo(150, 232);
    leg.lineTo(210, kGroundY + down - 9);
    // A wide dark stroke under a narrower orange one leaves an outline of (26 - 16) / 2 = 5 units
    // on each side.
    p.setPen(QPen(QColor(0x3b, 0x2c, 0x4a), 26, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(leg);
    p.setPen(QPen(QColor(0xff, 0xb0, 0x5e), 16, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(leg);
}

// Follows the body through bob, shiftX and squash. With bob 0 and squash 1 the centre lies at 241
// - 41.4 = 199.6; a positive bob lifts it, since y grows downwards.
void paintGreenShirt(QPainter& p, const Pose& pose) {
    const double bottom = 241.0 - pose.bob;
    const QPointF centre(123.0 + pose.shiftX, bottom - 138.0 * pose.squash * 0.3);
    p.setPen(QPen(QColor(0x3b, 0x2c, 0x4a), 4));
    p.setBrush(kShirtGreen);
    p.drawEllipse(centre, 34, 22);
}

// The fill is required because a new QImage holds uninitialised pixels. The fixed resolution,
// about 72 dpi, replaces Qt's default, which can depend on the environment.
QImage blankCanvas(QSize size, const std::optional<QColor>& fill) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(fill ? *fill : QColor(Qt::transparent));
    image.setDotsPerMeterX(2835);
    image.setDotsPerMeterY(2835);
    return image;
}

// Green spill as a model leaves it: the drawing's outermost pixels pick up the background's
// green, the more the nearer they are to it.
void bleedGreen(QImage& sheet, const QImage& drawn) {
    const auto clear = [&drawn](int x, int y) {
        return x < 0 || y < 0 || x >= drawn.width() || y >= drawn.height() ||
               qAlpha(drawn.pixel(x, y)) == 0;
    };
    for (int y = 0; y < sheet.height(); ++y) {
        for (int x = 0; x < sheet.width(); ++x) {
            if (clear(x, y)) {
                continue;
            }
            // 3 means no clear pixel within two steps. Diagonal steps count as one, so an edge
            // pixel gets 1 and gains 40 green, and the next one in gets 2 and gains 20. Distances
            // are read from the untouched drawing, so spill cannot spread from pixel to pixel.
            int nearest = 3;
            for (int dy = -2; dy <= 2; ++dy) {
                for (int dx = -2; dx <= 2; ++dx) {
                    if (clear(x + dx, y + dy)) {
                        nearest = std::min(nearest, std::max(std::abs(dx), std::abs(dy)));
                    }
                }
            }
            if (nearest < 3) {
                const QRgb px = sheet.pixel(x, y);
                const int spill = 60 - 20 * nearest;
                sheet.setPixel(x, y, qRgb(qRed(px), std::min(255, qGreen(px) + spill), qBlue(px)));
            }
        }
    }
}

} // namespace

std::vector<TestSheet> testSheets() {
    std::vector<TestSheet> sheets;

    // Rows of 74, 88, 78 and 80 instead of 80 each; one idle frame kicks a foot well below
    // the nominal row line, with empty lines left before the next row's heads.
    TestSheet flat = avatarSheet("avatar-8x4-flat.png", {74, 88, 78, 80});
    // The heights still add up to 320, so cutting the sheet into equal quarters would miss the
    // real row ends at 74, 162 and 240 by up to 6 pixels.
    flat.background = kFlatGround;
    flat.cells[2].kick = 12;
    sheets.push_back(flat);

    TestSheet bleed = avatarSheet("avatar-8x4-green-bleed.png", {80, 80, 80, 80});
    bleed.background = kGreenScreen;
    bleed.greenShirt = true;
    bleed.greenBleed = true;
    sheets.push_back(bleed);

    TestSheet jpeg = avatarSheet("avatar-8x4-green.jpg", {78, 84, 76, 82});
    jpeg.background = kGreenScreen;
    jpeg.jpeg = true;
    sheets.push_back(jpeg);

    // Tight rows: the heads of one row start just below the feet of the row above, and one
    // frame's foot reaches past them into the next row.
    TestSheet tight = posePackSheet("poses-everyday-8x4-green.png", false, {72, 72, 72, 72}, 1);
    tight.background = kGreenScreen;
    // Row 1, column 1, which is the second yawn frame.
    tight.cells[8 + 1].kick = 24;
    sheets.push_back(tight);

    TestSheet stacked =
        posePackSheet("poses-everyday-4x8-flat.png", true, {80, 80, 80, 80, 80, 80, 80, 80}, 2);
    stacked.background = kFlatGround;
    sheets.push_back(stacked);
    return sheets;
}

QImage renderSheetFrame(const TestSheet& sheet, const TestSheetCell& cell) {
    QImage frame = blankCanvas(QSize(sheet.frameSide, sheet.frameSide + kFootRoom), std::nullopt);
    QPainter p(&frame);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(sheet.frameSide / kFrameSize, sheet.frameSide / kFrameSize);
    if (cell.kick > 0) {
        // The kick is given in sheet pixels, but the painter is already scaled to frame units, so
        // it is converted back. The leg is painted before the character so that the body covers
        // its upper end.
        paintKick(p, cell.kick * kFrameSize / sheet.frameSide);
    }
    paintCharacter(p, tobble().look, cell.pose);
    if (sheet.greenShirt) {
        paintGreenShirt(p, cell.pose);
    }
    p.end();
    return frame;
}

QImage drawTestSheet(const TestSheet& sheet) {
    QImage drawn = blankCanvas(sheet.size, std::nullopt);
    {
        QPainter p(&drawn);
        for (const TestSheetCell& cell : sheet.cells) {
            // The frame is taller than its box by the foot room, so a kicked foot runs on below
            // the box. Later cells are painted over earlier ones where they overlap.
            p.drawImage(cell.box.topLeft(), renderSheetFrame(sheet, cell));
        }
    }
    QImage out = blankCanvas(sheet.size, sheet.background);
    {
        QPainter p(&out);
        p.drawImage(0, 0, drawn);
    }
    // The painter's scope has closed by now, so the pixels can be changed directly.
    if (sheet.greenBleed) {
        bleedGreen(out, drawn);
    }
    return out;
}

std::string encodeTestSheet(const TestSheet& sheet) {
    const QImage image = drawTestSheet(sheet);
    if (!sheet.jpeg) {
        return encodePng(image);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpg");
    writer.setQuality(80);
    // JPEG has no alpha channel, so the image is made opaque first.
    writer.write(image.convertToFormat(QImage::Format_RGB32));
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

// An existing folder is fine. The first failed write ends the run, and sheets written before it
// stay in place.
Status writeTestSheets(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        return Status::failure("Could not create " + folder.string() + ": " + ec.message());
    }
    for (const TestSheet& sheet : testSheets()) {
        if (Status s = writeFileAtomically(folder / sheet.file, encodeTestSheet(sheet)); !s) {
            return s;
        }
    }
    return {};
}

} // namespace tiko::artgen
