/*
 * Assembles the text that asks an image model for a sprite sheet made from a photo.
 * buildPhotoPrompt joins the sections in a fixed order; the helpers above it write them, mostly
 * through bulletSection. Sizes and counts come from the layout constants and the cell texts from
 * avatarSheetRows, while several sentences name rows and cells by fixed numbers, so a layout
 * change has to be carried into those by hand.
 */
#include "ui/settings/sheets/avatar_sheet_prompt.h"

#include "ui/settings/sheets/prompt_text.h"
#include "ui/settings/sheets/sheet_layouts.h"

#include <vector>

namespace tiko::ui::sheets {
namespace {

// These strings are made by dynamic initialisation, so a static initialiser in another source file
// must not build a prompt: the order between files is not fixed.
const std::string kSize =
    std::to_string(kAskedSheetWidth) + "x" + std::to_string(kAskedSheetHeight);
const std::string kCell = std::to_string(kAskedCellWidth) + "x" + std::to_string(kAskedCellHeight);
const std::string kCells = std::to_string(kAskedCellCount);

// The em dash in the heading is spelled as its UTF-8 bytes; the space after it ends the last hex
// escape, which would otherwise take in a following letter from a to f.
std::string likenessSection(const std::string& subject) {
    return bulletSection(
        "THE PHOTO IS OF A REAL PERSON \xE2\x80\x94 the whole point is that the result looks like "
        "them:",
        {"Build the face of " + subject +
             " from the photo: the shape of the face and jaw, the nose, the eyes and how far "
             "apart they sit, the eyebrows, the mouth, the ears and the skin tone.",
         "Keep the hair exactly as it is, and every distinctive feature: glasses, facial hair, "
         "a mole, a piercing.",
         "Keep the apparent age, gender presentation, ethnicity and build. Do not try to make "
         "the person better looking.",
         "Simplify the style, never the identity: someone who knows them should recognise them "
         "in a 64-pixel icon.",
         "The same face, hair, outfit and colours in all " + kCells +
             " cells; only the pose changes."});
}

// The exception for row 2 belongs to the row that runSection describes; if the run moved to
// another row, both texts would need the new number.
std::string styleSection() {
    return bulletSection(
        "STYLE:",
        {"A friendly chibi mascot about 3 heads tall, with clean outlines, soft cel shading and "
         "crisp high-resolution edges (not pixel art).",
         "Facing right in every cell in a three-quarter view, except the run row (row 2), which "
         "is drawn in a near-side view.",
         "Both arms and both legs visible; the limbs on the far side slightly darker."});
}

// Sheet, grid and cell size are stated side by side, so the constants must agree: columns times
// cell width has to give the sheet width, and rows times cell height its height.
std::string outputSection() {
    return bulletSection(
        "OUTPUT FORMAT:",
        {"One PNG of exactly " + kSize + " pixels, not a smaller preview.",
         "An exact " + std::to_string(kAskedColumns) + "x" + std::to_string(kAskedRows) +
             " grid: " + std::to_string(kAskedColumns) + " columns, " + std::to_string(kAskedRows) +
             " rows, " + kCells + " cells of " + kCell + " pixels each.",
         backgroundBullet(),
         "Nothing but the character: no grid lines, borders, labels, numbers, captions, "
         "watermarks, shadows, ground, scenery, props that are not named below, speech bubbles "
         "or motion trails."});
}

std::string geometrySection() {
    std::vector<std::string> bullets = cellGeometryBullets("");
    bullets.push_back("The program cuts the sheet along the cell edges, so anything that crosses "
                      "an edge is destroyed (usually the feet).");
    bullets.push_back("One size for all " + kCells +
                      " cells, chosen so that the tallest and the widest pose fit; never zoom in "
                      "or out between cells.");
    return bulletSection(
        "SIZE AND POSITION INSIDE EACH CELL \xE2\x80\x94 the most common way this goes "
        "wrong, so please measure it:",
        bullets);
}

// The baseline percentage is worked out from kBaselineShare, so a change of that constant reaches
// the prompt without an edit here.
std::string registrationSection() {
    return bulletSection(
        "REGISTRATION \xE2\x80\x94 rows 1 to 3 are played as loops, so drift here becomes the "
        "character visibly sliding sideways on screen and snapping back:",
        {"The centre of the head on the vertical centre line of the cell, in every cell.",
         "The same centre line and the same baseline at " + wholePercent(kBaselineShare) +
             " in every cell.",
         "Planted feet exactly on the baseline, and nothing below it."});
}

// Each side takes four cells, contact, compression, push-off and airborne, so the airborne ones
// fall on 4 and 4 + 4 = 8. finalCheckSection repeats this order in words, and the two must stay in
// agreement.
std::string runSection() {
    return bulletSection(
        "ROW 2 IS A RUN CYCLE \xE2\x80\x94 the part most often got wrong:",
        {"A real run, not a walk: the body leans forward and the knees come up high.",
         "Cells 4 and 8 are airborne: both feet off the ground.",
         "Cells 5 to 8 are cells 1 to 4 with the left and right limbs swapped, not mirrored.",
         "The two legs can always be told apart; the far leg is darker.",
         "Running on the spot: the body stays in the middle of its cell.",
         "Frame 8 flows straight back into frame 1."});
}

// The cells (1-based) of the fourth row that hold the pick-up sequence, in its order; empty
// unless all three are there.
std::vector<int> pickUpCells(const AvatarSheetRow& poses) {
    // The index is the moment minus one and the value is the cell, so a moment must lie between 1
    // and 3. If moments 1, 2 and 3 sit at slot indexes 5, 6 and 7, the result is {6, 7, 8}; were a
    // moment to appear twice, the later cell would win.
    std::vector<int> cells(3, 0);
    for (std::size_t i = 0; i < poses.slots.size(); ++i) {
        if (const auto moment = pickUpMoment(poses.slots[i])) {
            cells[std::size_t(*moment - 1)] = int(i) + 1;
        }
    }
    // Cells count from 1, so a zero left over means that a moment was not found, and the sequence
    // is given up as a whole.
    for (const int c : cells) {
        if (c == 0) {
            return {};
        }
    }
    return cells;
}

std::string purposeSection() {
    std::vector<std::string> bullets = {
        "Row 1: the calm standing loop, shown while idle and while speaking.",
        "Row 2: the run, read as a jog at normal speed and as a sprint when played faster.",
        "Row 3: the entrance: peeking around the side edge of the display, then opening into a "
        "greeting. Draw it without any edge; the program clips it against the screen edge.",
        "Row 4: eight separate poses, each held on its own."};
    // The last row is taken to be row 4, the number used in the texts below.
    const std::vector<int> pickUp = pickUpCells(avatarSheetRows().back());
    if (!pickUp.empty()) {
        bullets.push_back("In row 4, cells " + std::to_string(pickUp[0]) + ", " +
                          std::to_string(pickUp[1]) + " and " + std::to_string(pickUp[2]) +
                          " are three moments of ONE event, in that order: the user picks the "
                          "character up by hand, lets go of it, and it lands. Draw them as one "
                          "sequence, with the same startled face.");
        // Eight poses less the three of the pick-up leave five, so this line makes sense only
        // together with the one before it.
        bullets.push_back("The other five row-4 poses are one family of moods: the same "
                          "character, the same scale, only the feeling changes.");
    }
    return bulletSection(
        "WHAT THE ROWS ARE FOR \xE2\x80\x94 this is how the app uses them, so draw for it:",
        bullets);
}

// Writes the row's heading, then its cells numbered from 1. In a row of separate poses, a cell
// that belongs to the pick-up also gets its moment, in line with the cell numbers that
// purposeSection gives.
std::string rowBlock(const AvatarSheetRow& row) {
    const std::string count = std::to_string(row.cells.size());
    std::string out = "Row " + std::to_string(row.number) + " \xE2\x80\x94 " + row.label + " (" +
                      count +
                      (row.kind == AvatarRowKind::Loop ? " frames of one loop, in order):"
                                                       : " separate poses, each held on its own):");
    for (std::size_t i = 0; i < row.cells.size(); ++i) {
        out += "\n   " + std::to_string(i + 1) + ". " + row.cells[i];
        if (row.kind == AvatarRowKind::SeparatePoses) {
            // Slots are read for separate poses alone and need one entry per cell; at() throws
            // std::out_of_range when there are fewer.
            if (const auto moment = pickUpMoment(row.slots.at(i))) {
                out += " [moment " + std::to_string(*moment) + " of 3 of the pick-up sequence]";
            }
        }
    }
    return out;
}

std::string cellsSection() {
    std::vector<std::string> blocks;
    for (const AvatarSheetRow& row : avatarSheetRows()) {
        blocks.push_back(rowBlock(row));
    }
    return "THE CELLS, left to right, top to bottom:\n" + joinSections(blocks);
}

// Restates demands from earlier sections, so a change to the run order has to be made here too;
// the cell count and sheet size follow from the shared strings.
std::string finalCheckSection() {
    return bulletSection(
        "FINAL QUALITY CHECK BEFORE RETURNING THE IMAGE:",
        {kCells + " distinct frames in the order above, with no run frame repeated.",
         "The run reads RIGHT contact, compression, push-off, airborne, then LEFT contact, "
         "compression, push-off, airborne.",
         "Identity, outfit, colours, lighting, proportions, scale and horizontal registration "
         "are the same in every cell.",
         "No missing, extra or clipped limbs.",
         "A truly transparent background, and one " + kSize + " PNG, not " + kCells +
             " separate images."});
}

} // namespace

std::string buildPhotoPrompt(std::string_view name, std::string_view notes) {
    const std::string subject =
        subjectPhrase("the person in the attached photo", promptField(name, kPromptNameLimit));
    std::vector<std::string> sections = {
        "I am making a small desktop companion character. Please turn the attached photo into "
        "ONE image: a sprite sheet of that person as a cute cartoon mascot.",
        likenessSection(subject),
        styleSection(),
        contentSafetySection(),
        outputSection(),
        geometrySection(),
        registrationSection(),
        runSection(),
        purposeSection(),
        cellsSection(),
    };
    // Blank notes leave out the whole section rather than an empty "ALSO:" line. Otherwise they
    // stand after the cells and before the final check, so the fixed demands still come after the
    // user's text.
    if (const std::string extra = promptField(notes, kPromptNotesLimit); !extra.empty()) {
        sections.push_back("ALSO: " + extra);
    }
    sections.push_back(finalCheckSection());
    sections.push_back("Please return the finished PNG as a downloadable file.");
    return joinSections(sections);
}

} // namespace tiko::ui::sheets
