/*
 * Holds the contents of the avatar sheet and the cell arithmetic for avatar and pose-pack sheets.
 * For avatars, a row-major index leads through the row table to the name of an image slot. For
 * pose packs, a layout converts to and from its text and gives the grid, and the pose catalogue's
 * cell is turned into an index with that grid's column count. The share helpers turn fractions of
 * a cell into the pixels and percentages that prompts quote.
 */
#include "ui/settings/sheets/sheet_layouts.h"

#include "ui/shared/characters/pose_catalogue.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tiko::ui::sheets {
namespace {

// The order of the rows matters: avatarSheetCellSlot finds a row by its position here, not by its
// number. The texts within a row follow the columns from left to right, and in the last row the
// slots must stay in step with them. The run row stores its frames under "walk", so cells 8 to 15
// become "walk-01" to "walk-08".
std::vector<AvatarSheetRow> buildAvatarRows() {
    return {
        {1,
         "Idle / breathing",
         AvatarRowKind::Loop,
         6,
         {"idle"},
         {"Relaxed standing, arms at sides, both feet planted, eyes open",
          "Beginning to inhale; shoulders rise slightly", "Chest gently expands",
          "Full inhale; shoulders at highest position", "Beginning to exhale; shoulders lower",
          "Returning to relaxed standing", "Relaxed stance, eyelids half-closed",
          "Gentle blink, eyes closed; seamlessly returns to frame 1"}},
        {2,
         "Run cycle (jog / sprint)",
         AvatarRowKind::Loop,
         8,
         {"walk"},
         {"RIGHT CONTACT: Right foot lands ahead of the body, left leg extended backward. Left "
          "arm forward, right arm backward",
          "RIGHT COMPRESSION: Right knee bends under body weight. Left leg bends and begins "
          "recovering forward. Body lowers slightly",
          "RIGHT PUSH-OFF: Right leg extends backward, right heel lifts. Left knee swings "
          "forward and upward. Body rises",
          "AIRBORNE: Both feet completely above the baseline. LEFT knee leading forward, RIGHT "
          "leg trailing backward. Right arm forward, left arm backward",
          "LEFT CONTACT: Left foot lands ahead of the body, right leg extended backward. Right "
          "arm forward, left arm backward",
          "LEFT COMPRESSION: Left knee bends under body weight. Right leg bends and begins "
          "recovering forward. Body lowers slightly",
          "LEFT PUSH-OFF: Left leg extends backward, left heel lifts. Right knee swings "
          "forward and upward. Body rises",
          "AIRBORNE: Both feet completely above the baseline. RIGHT knee leading forward, LEFT "
          "leg trailing backward. Left arm forward, right arm backward"}},
        {3,
         "Peeking / waving",
         AvatarRowKind::Loop,
         6,
         {"wave"},
         {"Curious peek, one hand curled beside cheek as if holding an invisible screen edge",
          "Still holding the imaginary edge; head tilted slightly",
          "Head upright, fingers relaxing, small smile",
          "Releasing the imaginary edge, palm opening beside head",
          "Friendly wave, palm tilted outward", "Hand waves back inward",
          "Hand returns toward cheek; fingers curling",
          "Returns to original peeking pose, matching frame 1"}},
        {4,
         "Special reactions",
         AvatarRowKind::SeparatePoses,
         1,
         {"jump", "fall", "land", "happy", "surprised", "drink", "dragged", "sleep"},
         {"Excited hop: Both feet airborne, knees bent, arms raised, cheerful grin",
          "Released / falling: Body falling through air, arms spread for balance, startled "
          "face, feet dangling",
          "Landing: Deep crouch, both feet planted, one hand near floor, bracing expression",
          "Delighted: Both arms raised, big smile, happy eyes",
          "Surprised: Wide eyes, raised eyebrows, hands near shoulders, mouth slightly open",
          "Drinking: Holding a plain glass of water to mouth, head slightly tilted backward",
          "Picked up: Hanging in midair as though lifted from under the arms, feet dangling, "
          "arms relaxed, startled expression. Do not draw the lifting hand",
          "Sleeping: Standing peacefully, closed eyes, tilted head, limp arms"}},
    };
}

} // namespace

int cellPixels(double share) {
    // Rounds to the nearest pixel: 0.80 of 512 is 409.6, which gives 410.
    return int(std::lround(kAskedCellHeight * share));
}

std::string wholePercent(double share) {
    // Rounding matters because a product such as 0.57 * 100 can land just below the whole number,
    // and cutting it off would lose a percent.
    return std::to_string(std::lround(share * 100)) + "%";
}

const std::vector<AvatarSheetRow>& avatarSheetRows() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference. C++ makes this first initialisation safe between threads.
    static const std::vector<AvatarSheetRow> rows = buildAvatarRows();
    return rows;
}

std::string avatarSheetCellSlot(int index) {
    // Index 10 is row 1, column 2, so "walk-03"; index 27 is row 3, column 3, so "happy". An index
    // of 32 or more makes at() throw std::out_of_range.
    const AvatarSheetRow& row = avatarSheetRows().at(std::size_t(index / kAskedColumns));
    const int column = index % kAskedColumns;
    if (row.kind == AvatarRowKind::SeparatePoses) {
        return row.slots.at(std::size_t(column));
    }
    // Frame numbers start at 1 and have two digits, so the suffix runs from "-01" to "-08" and
    // fits with its closing null.
    char number[8];
    std::snprintf(number, sizeof number, "-%02d", column + 1);
    return row.slots.front() + number;
}

std::optional<int> pickUpMoment(std::string_view slot) {
    // This is the order of the movement, not of the sheet, where "fall" and "land" come before
    // "dragged". The position plus one is the result, so "fall" gives 2, and a slot such as "jump"
    // gives none.
    static constexpr std::array<std::string_view, 3> kSequence = {"dragged", "fall", "land"};
    const auto it = std::find(kSequence.begin(), kSequence.end(), slot);
    if (it == kSequence.end()) {
        return std::nullopt;
    }
    return int(it - kSequence.begin()) + 1;
}

// Only the two exact spellings are accepted; the caller decides what to do with none. These texts
// must match the ones posePackLayoutText writes, or a layout would not survive being written and
// read back.
std::optional<PosePackLayout> posePackLayoutFromText(std::string_view text) {
    if (text == "8x4") {
        return PosePackLayout::Standard;
    }
    if (text == "4x8") {
        return PosePackLayout::Stacked;
    }
    return std::nullopt;
}

std::string_view posePackLayoutText(PosePackLayout layout) {
    return layout == PosePackLayout::Stacked ? "4x8" : "8x4";
}

GridSize posePackGrid(PosePackLayout layout) {
    // Columns come first, then rows. Both grids have 32 cells, enough for eight poses of four
    // frames.
    return layout == PosePackLayout::Stacked ? GridSize{4, 8} : GridSize{8, 4};
}

int posePackCellIndex(PosePackLayout layout, int poseIndex, int frame) {
    const SheetCell cell = poseSheetCell(posePackLayoutText(layout), poseIndex, frame);
    // The row is multiplied by the column count of the same layout the cell was looked up in. Row
    // 1, column 6 of the 8-column grid is index 14, and so is row 3, column 2 of the 4-column
    // grid.
    return cell.row * posePackGrid(layout).columns + cell.column;
}

} // namespace tiko::ui::sheets
