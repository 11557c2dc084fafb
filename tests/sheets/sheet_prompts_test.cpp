/*
 * Checks the texts that ask an image model for a sprite sheet, and the cell numbering those sheets
 * share with the code that cuts them up. The prompts are built from a name, notes and, for pose
 * packs, a pack id, then searched for exact lines, fragments and their order. Small helpers split
 * a prompt into lines and locate parts of it. Much of the expected wording is spelled out here, so
 * a change to a prompt usually needs a matching change in these tests.
 */
#include "ui/settings/sheets/avatar_sheet_prompt.h"
#include "ui/settings/sheets/pose_pack_prompt.h"
#include "ui/settings/sheets/prompt_text.h"
#include "ui/settings/sheets/sheet_layouts.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tiko::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using namespace ui::sheets;
using ui::findPose;
using ui::PoseDefinition;
using ui::PosePlayback;

// The em dash as its three UTF-8 bytes, so the tests do not depend on the encoding of the source
// file.
const std::string kDash = "\xE2\x80\x94";

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The test is <= so that text ending in a line feed yields a last empty line: "a\n" gives "a"
    // and "". Empty text gives one empty line.
    while (start <= text.size()) {
        // The search returns npos on the last line; min turns that into the end of the text.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Compares whole lines, so unlike a substring search it also fails on extra text before or after,
// which the trimming and clipping tests rely on.
bool hasLine(const std::string& text, const std::string& line) {
    const auto lines = linesOf(text);
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// A missing part is reported here because npos is the largest value: as the right-hand side of
// EXPECT_LT it would otherwise pass unnoticed.
std::size_t positionOf(const std::string& text, const std::string& part) {
    const std::size_t at = text.find(part);
    EXPECT_NE(at, std::string::npos) << part;
    return at;
}

TEST(SheetLayouts, AvatarCellsAndPosePackCellsLieWhereTheImportersLookForThem) {
    // Cells are numbered from 0, row by row, 8 to a row, while slot names count from 01. Index 23
    // is 2 * 8 + 7, the eighth cell of the third row. The fourth row holds separate poses, so its
    // names carry no frame number.
    for (const auto& [index, slot] : {std::pair{0, "idle-01"},
                                      {7, "idle-08"},
                                      {8, "walk-01"},
                                      {23, "wave-08"},
                                      {24, "jump"},
                                      {25, "fall"},
                                      {26, "land"},
                                      {30, "dragged"},
                                      {31, "sleep"}}) {
        EXPECT_EQ(avatarSheetCellSlot(index), slot) << index;
    }
    struct Row {
        PosePackLayout layout;
        int pose, frame, index;
    };
    // In both layouts the index is pose * 4 + frame: pose 2, frame 3 gives 11, and pose 7, frame 0
    // gives 28. The layouts place poses differently on the sheet, yet the numbering stays the
    // same.
    for (const Row& row : {Row{PosePackLayout::Standard, 0, 0, 0},
                           {PosePackLayout::Standard, 1, 0, 4},
                           {PosePackLayout::Standard, 2, 3, 11},
                           {PosePackLayout::Standard, 7, 3, 31},
                           {PosePackLayout::Stacked, 1, 0, 4},
                           {PosePackLayout::Stacked, 2, 3, 11},
                           {PosePackLayout::Stacked, 7, 0, 28}}) {
        EXPECT_EQ(posePackCellIndex(row.layout, row.pose, row.frame), row.index)
            << posePackLayoutText(row.layout) << " pose " << row.pose << " frame " << row.frame;
    }
    EXPECT_EQ(posePackLayoutFromText("4x8"), PosePackLayout::Stacked);
    EXPECT_EQ(posePackLayoutFromText("8x4"), PosePackLayout::Standard);
    // The layout text is matched with its case, so a capital X gives no layout.
    EXPECT_FALSE(posePackLayoutFromText("8X4"));
}

TEST(PhotoPrompt, NamesThePersonOnlyWhenANameIsGiven) {
    const std::string anonymous = buildPhotoPrompt("   ", "");
    // The space after "photo" is part of the check: with a blank name the sentence runs on
    // directly, without an empty pair of brackets.
    EXPECT_THAT(anonymous, HasSubstr("the person in the attached photo "));
    EXPECT_THAT(anonymous, Not(HasSubstr("photo (")));
    EXPECT_THAT(buildPhotoPrompt("  Ma ", ""),
                HasSubstr("the person in the attached photo (\"Ma\")"));
}

TEST(PhotoPrompt, NotesAreAddedTrimmedAndClippedButBlankNotesAddNothing) {
    EXPECT_THAT(buildPhotoPrompt("", " \t "), Not(HasSubstr("ALSO: ")));
    const std::string prompt = buildPhotoPrompt("", "  wearing a white saree, round glasses ");
    EXPECT_TRUE(hasLine(prompt, "ALSO: wearing a white saree, round glasses"));
    // The notes must stand between the cell list and the final check. The line feeds in the
    // pattern also require an empty line before each heading.
    EXPECT_LT(positionOf(prompt, "THE CELLS"), positionOf(prompt, "\n\nALSO: "));
    EXPECT_LT(positionOf(prompt, "ALSO: "), positionOf(prompt, "\n\nFINAL QUALITY CHECK"));
    // 200 characters at most, counted as characters: "é" is two bytes.
    const std::string longNotes =
        std::string(150, 'a') + std::string(30, ' ') + "\xC3\xA9" + std::string(100, 'b');
    // The limit falls after 150 + 30 + 1 + 19 = 200 characters, which are 201 bytes. Counting
    // bytes would keep 18 of the b's instead of 19. The run of 30 spaces shows that inner blanks
    // are neither collapsed nor trimmed.
    const std::string clipped = buildPhotoPrompt("", longNotes);
    EXPECT_TRUE(hasLine(clipped, "ALSO: " + std::string(150, 'a') + std::string(30, ' ') +
                                     "\xC3\xA9" + std::string(19, 'b')));
}

TEST(PhotoPrompt, ListsEveryCellRowByRowWithThePickUpMoments) {
    const std::string prompt = buildPhotoPrompt("", "");
    // The expected cells come from the same table as the layout, so rewording a cell needs no
    // change here. Numbers restart at 1 in each row, which is why the text is matched along with
    // them.
    for (const AvatarSheetRow& row : avatarSheetRows()) {
        for (std::size_t i = 0; i < row.cells.size(); ++i) {
            EXPECT_THAT(prompt, HasSubstr("\n   " + std::to_string(i + 1) + ". " + row.cells[i]))
                << "row " << row.number << " cell " << i + 1;
        }
    }
    EXPECT_TRUE(
        hasLine(prompt, "Row 1 " + kDash + " Idle / breathing (8 frames of one loop, in order):"));
    EXPECT_TRUE(hasLine(
        prompt, "Row 4 " + kDash + " Special reactions (8 separate poses, each held on its own):"));
    // Pairs of cell number and moment. The order of the story differs from the order on the sheet:
    // cell 7 of row 4 is index 24 + 6 = 30, "dragged", followed by cell 2, "fall", and cell 3,
    // "land".
    const std::vector<std::pair<int, int>> moments = {{7, 1}, {2, 2}, {3, 3}};
    for (const auto& [cellNumber, moment] : moments) {
        const int cell = cellNumber; // lambdas cannot capture structured bindings everywhere
        const std::string mark =
            " [moment " + std::to_string(moment) + " of 3 of the pick-up sequence]";
        const auto lines = linesOf(prompt);
        const auto line = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
            // Every row has cells with these numbers, so the line must both start with the number
            // and end with the mark. The size test comes first because l.size() - mark.size() is
            // unsigned and would wrap on a shorter line.
            return l.rfind("   " + std::to_string(cell) + ". ", 0) == 0 && l.size() > mark.size() &&
                   l.compare(l.size() - mark.size(), mark.size(), mark) == 0;
        });
        EXPECT_NE(line, lines.end()) << "cell " << cell;
    }
    EXPECT_THAT(prompt, HasSubstr("In row 4, cells 7, 2 and 3 are three moments of ONE event, in "
                                  "that order: the user picks the character up by hand, lets go "
                                  "of it, and it lands."));
}

TEST(PhotoPrompt, CarriesTheFixedLinesAndTheComputedGeometry) {
    const std::string prompt = buildPhotoPrompt("", "");
    // The pixel figures follow from a 512 cell, which is 4096 / 8 and 2048 / 4: 75% is 384, 88% is
    // 450.56 and so 451, leaving 61, 80% is 409.6 and so 410, and 10% is 51.2 and so 51. A
    // different cell size changes all of them.
    const std::vector<std::string> inOrder = {
        "I am making a small desktop companion character. Please turn the attached photo into "
        "ONE image: a sprite sheet of that person as a cute cartoon mascot.",
        "\n\nTHE PHOTO IS OF A REAL PERSON " + kDash +
            " the whole point is that the result looks like them:\n- ",
        "\n\nSTYLE:\n- ",
        "\n\nCONTENT SAFETY:\n- ",
        "\n\nOUTPUT FORMAT:\n- ",
        "4096x2048",
        "8x4 grid",
        "512x512",
        "#00B140",
        "checkerboard",
        "\n\nSIZE AND POSITION INSIDE EACH CELL " + kDash +
            " the most common way this goes wrong, so please measure it:\n- ",
        "75% of the cell height (about 384 px), never more than 80%",
        "88% of the way down the cell (about 451 px from the top, leaving 61 px below)",
        "at most 80% of the cell width (about 410 px)",
        "at least 10% (about 51 px)",
        "\n\nREGISTRATION " + kDash + " rows 1 to 3 are played as loops",
        "\n\nROW 2 IS A RUN CYCLE " + kDash + " the part most often got wrong:\n- ",
        "\n\nWHAT THE ROWS ARE FOR " + kDash +
            " this is how the app uses them, so draw for it:\n- ",
        "\n\nTHE CELLS, left to right, top to bottom:\nRow 1 ",
        "\n\nRow 2 ",
        "\n\nRow 3 ",
        "\n\nRow 4 ",
        "\n\nFINAL QUALITY CHECK BEFORE RETURNING THE IMAGE:\n- ",
        "\n\nPlease return the finished PNG as a downloadable file.",
    };
    std::size_t from = 0;
    for (const std::string& part : inOrder) {
        // Each search starts where the previous match ended, so the parts must follow one another
        // without overlapping. The assertion stops the test on a miss, since adding to npos would
        // wrap and restart the search near the beginning.
        const std::size_t at = prompt.find(part, from);
        ASSERT_NE(at, std::string::npos) << "missing or out of order: " << part;
        from = at + part.size();
    }
    EXPECT_EQ(from, prompt.size()) << "the closing line ends the prompt";
}

TEST(PosePackPrompt, EverydayPairsItsPosesRowByRow) {
    const auto prompt = buildPosePackPrompt("everyday", "Tiko Tobble", "");
    ASSERT_TRUE(prompt.ok());
    const std::string en = "\xE2\x80\x93";
    // Poses are paired in pack order: row 3 takes the fifth and sixth, "cry" in columns 1 to 4 and
    // "angry" in columns 5 to 8. Whole lines are compared, so the colon at the end counts too.
    for (const auto& [row, a, b] : {std::tuple{1, "Sit [sit]", "Stretch [stretch]"},
                                    {2, "Yawn [yawn]", "Laugh [laugh]"},
                                    {3, "Cry [cry]", "Angry [angry]"},
                                    {4, "Shy [shy]", "Thinking [thinking]"}}) {
        EXPECT_TRUE(hasLine(*prompt, "Row " + std::to_string(row) + " (Columns 1" + en + "4: " + a +
                                         "; Columns 5" + en + "8: " + b + "):"))
            << row;
    }
    EXPECT_THAT(*prompt, HasSubstr("the character shown in the attached reference image "
                                   "(\"Tiko Tobble\")"));
}

TEST(PosePackPrompt, EachPoseCarriesItsDescriptionPolicyAndFourCells) {
    const auto prompt = buildPosePackPrompt("action", "", "");
    ASSERT_TRUE(prompt.ok());
    // With an empty name the sentence must continue straight after "image", as in the photo
    // prompt.
    EXPECT_THAT(*prompt, HasSubstr("the character shown in the attached reference image "
                                   "performing 8 new animated poses"));
    EXPECT_THAT(*prompt, Not(HasSubstr("reference image (")));
    const PoseDefinition& wink = *findPose("wink"); // pose B of row 4
    // Built from the pose definition itself, so the test fixes the arrangement and not the wording
    // of the pose. Pose B fills the right half of its row: frame 0 is cell 5 and frame 3 is cell
    // 8.
    const std::string expected = "  Pose B [wink] " + kDash + " \"Wink\" (" + wink.description +
                                 ") [Columns 5 to 8, 4 frames]:\n"
                                 "    Playback policy: " +
                                 playbackPolicyText(&wink.playback) +
                                 "\n"
                                 "    Cell 5 (Col 5): " +
                                 wink.frameDescriptions[0] +
                                 "\n"
                                 "    Cell 6 (Col 6): " +
                                 wink.frameDescriptions[1] +
                                 "\n"
                                 "    Cell 7 (Col 7): " +
                                 wink.frameDescriptions[2] +
                                 "\n"
                                 "    Cell 8 (Col 8): " +
                                 wink.frameDescriptions[3] + "\n";
    EXPECT_THAT(*prompt, HasSubstr(expected));
    EXPECT_THAT(*prompt, HasSubstr("  Pose A [peek] " + kDash + " \"Edge Peek\" ("));
    EXPECT_THAT(*prompt, HasSubstr("matching the exact 512x512 cell geometry of the default "
                                   "companion sprite sheet"));
    EXPECT_THAT(*prompt, HasSubstr("REFERENCE IDENTITY & DESIGN LOCK (CRITICAL):\n- "));
    EXPECT_THAT(*prompt, HasSubstr("NATURAL MOVEMENT & ACTION TIMING:\n- "));
    EXPECT_THAT(*prompt, HasSubstr("\n\nTHE 8 POSES AND 32 CELLS:\nRow 1 ("));
    EXPECT_THAT(*prompt, HasSubstr("\n\nFINAL QUALITY CHECK BEFORE RETURNING THE IMAGE:\n- "));
    // 64 is the length of the closing text including its two line feeds. The last match can start
    // there only if nothing follows it, so rewording the sentence means counting again.
    EXPECT_EQ(prompt->rfind("\n\nPlease return the finished PNG as a single downloadable image."),
              prompt->size() - 64);
}

TEST(PosePackPrompt, NotesAndUnknownPacks) {
    // An unknown id yields an error that repeats the id, not an empty prompt.
    EXPECT_EQ(buildPosePackPrompt("party", "", "").error(), "Unknown pose pack id: party");
    const auto withNotes = buildPosePackPrompt("focus", "", " blue hoodie ");
    EXPECT_TRUE(hasLine(*withNotes, "ADDITIONAL INSTRUCTIONS: blue hoodie"));
    EXPECT_THAT(*buildPosePackPrompt("focus", "", "  "), Not(HasSubstr("ADDITIONAL INSTRUCTIONS")));
}

TEST(PosePackPrompt, PlaybackPoliciesReadAsSequenceHoldsLoopAndExit) {
    const std::string arrow = " \xE2\x86\x92 ";
    // The data count from 0 and the text from 1: repeat position 1 reads "step 2" and exit frame 3
    // reads "frame(s) 4".
    const PosePlayback laughLike{{0, 1, 2, 3}, 1, {0.4, 0.48, 0.42, 0.6}, {3}, {0.8}};
    EXPECT_EQ(playbackPolicyText(&laughLike),
              "1" + arrow + "2" + arrow + "3" + arrow +
                  "4; frame holds 0.4s, 0.48s, 0.42s, 0.6s; "
                  "repeat from sequence step 2; exit through frame(s) 4; exit holds 0.8s");
    // Without a repeat position the text says "one-shot", and empty exit lists leave out both exit
    // clauses. A hold of 1.0 is written as "1s", with no trailing zero.
    const PosePlayback oneShot{{0, 1, 2}, std::nullopt, {1.0, 0.35, 1.5}, {}, {}};
    EXPECT_EQ(playbackPolicyText(&oneShot),
              "1" + arrow + "2" + arrow + "3; frame holds 1s, 0.35s, 1.5s; one-shot");
    // A null playback is allowed and gives a default sentence. The literal is split because a hex
    // escape takes in every hex digit that follows, so the 4 would become part of it.
    EXPECT_EQ(playbackPolicyText(nullptr), "Play frames 1\xE2\x80\x93"
                                           "4 once and hold frame 4.");
    // The sequence shows frame 3 twice, so there are five holds for four frames: holds belong to
    // steps, not frames. The repeat point is likewise a position in the sequence.
    EXPECT_EQ(playbackPolicyText(&findPose("meditate")->playback),
              "1" + arrow + "2" + arrow + "3" + arrow + "4" + arrow +
                  "3; frame holds 0.55s, 1.2s, 1.5s, 1.2s, 1.5s; repeat from sequence step 2; "
                  "exit through frame(s) 4; exit holds 0.7s");
}

} // namespace
} // namespace tiko::test
