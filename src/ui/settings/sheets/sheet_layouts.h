#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tiko::ui::sheets {

// The sheet an image model is asked for (both kinds of sheet).
inline constexpr int kAskedSheetWidth = 4096;
inline constexpr int kAskedSheetHeight = 2048;
inline constexpr int kAskedColumns = 8;
inline constexpr int kAskedRows = 4;
inline constexpr int kAskedCellWidth = kAskedSheetWidth / kAskedColumns;
inline constexpr int kAskedCellHeight = kAskedSheetHeight / kAskedRows;
inline constexpr int kAskedCellCount = kAskedColumns * kAskedRows;

// Where the character stands inside a cell, as shares of the cell.
inline constexpr double kCharacterHeightShare = 0.75;
inline constexpr double kCharacterHeightMaxShare = 0.80;
inline constexpr double kBaselineShare = 0.88;
inline constexpr double kWidestPoseShare = 0.80;
inline constexpr double kMarginShare = 0.10;
inline constexpr std::string_view kFallbackBackground = "#00B140";
// The on-screen height an imported sheet avatar is scaled to (defaultScale = 120 ÷ cell height).
inline constexpr int kImportedAvatarHeight = 120;

// A share of the asked cell height in pixels, rounded; "75%" for 0.75.
int cellPixels(double share);
std::string wholePercent(double share);

enum class AvatarRowKind { Loop, SeparatePoses };

// One row of the avatar sheet: its slot(s), the label the prompt uses, the importer's frame
// rate, and what each of its eight cells shows.
struct AvatarSheetRow {
    int number; // 1..4
    std::string label;
    AvatarRowKind kind;
    int fps;
    std::vector<std::string> slots; // one for a loop row, eight for the poses row
    std::array<std::string, 8> cells;
};

const std::vector<AvatarSheetRow>& avatarSheetRows();

// The image slot of avatar sheet cell `index` (row-major, 0..31): "idle-01" … "wave-08" in the
// loop rows, the pose ("jump", "fall", …) in the fourth row.
std::string avatarSheetCellSlot(int index);

// The place (1..3) of a fourth-row slot in the pick-up sequence (lifted by hand, let go,
// landing), or none.
std::optional<int> pickUpMoment(std::string_view slot);

// How a pose-pack sheet is laid out: "8x4" (two poses per row, the default and what the prompt
// asks for) or "4x8" (one pose per row, for sheets that came back stacked).
enum class PosePackLayout { Standard, Stacked };

std::optional<PosePackLayout> posePackLayoutFromText(std::string_view text);
std::string_view posePackLayoutText(PosePackLayout layout);

struct GridSize {
    int columns;
    int rows;
};
GridSize posePackGrid(PosePackLayout layout);

// Row-major index of frame `frame` (0..3) of the pack's pose `poseIndex` (0..7).
int posePackCellIndex(PosePackLayout layout, int poseIndex, int frame);

} // namespace tiko::ui::sheets
