#pragma once

#include "base/result.h"
#include "tobble_pose.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tiko::artgen {

// One frame of a test sheet: the pose and where its square frame box lies on the sheet.
struct TestSheetCell {
    Pose pose;
    QRect box;
    int kick = 0; // pixels below the ground line that a kicked-out foot reaches
};

// Room below a frame box for a kicked-out foot.
inline constexpr int kFootRoom = 28;

// A small sprite sheet laid out the way an image model returns one, with its usual faults:
// a flat or green-screen background, rows that are not a quarter high, a foot reaching into
// the row below, green bleeding into the outline, JPEG artefacts.
struct TestSheet {
    std::string file; // "avatar-8x4-flat.png"
    int columns = 8;
    int rows = 4;
    int frameSide = 80;
    QSize size;
    std::optional<QColor> background; // none: transparent
    bool greenShirt = false;          // Tobble wears a green shirt (green that must stay)
    bool greenBleed = false;          // the background's green spills into the outline
    bool jpeg = false;
    std::vector<TestSheetCell> cells; // row-major
};

// The committed test sheets.
std::vector<TestSheet> testSheets();

// A cell's frame as drawn before any fault: frameSide wide, frameSide + kFootRoom high (the
// box and the room below it), transparent background.
QImage renderSheetFrame(const TestSheet& sheet, const TestSheetCell& cell);

// The whole sheet with its background and faults (JPEG artefacts come with encoding).
QImage drawTestSheet(const TestSheet& sheet);

// The file's bytes: PNG, or JPEG for a .jpg sheet.
std::string encodeTestSheet(const TestSheet& sheet);

// Writes every test sheet into `folder`.
Status writeTestSheets(const std::filesystem::path& folder);

} // namespace tiko::artgen
