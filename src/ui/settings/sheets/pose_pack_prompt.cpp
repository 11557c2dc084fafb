/*
 * Assembles the text that asks an image generator for a sprite sheet of one pose pack. The pack is
 * looked up first, and an unknown id ends in a failure before any text is built. The prompt then
 * runs from general rules through the poses row by row to the optional notes and a final
 * checklist. Pose texts and playback data come from the pack's definitions, while the grid of 8
 * columns by 4 rows is written into the wording itself, so a change of layout has to be made in
 * both.
 */
#include "ui/settings/sheets/pose_pack_prompt.h"

#include "ui/settings/sheets/prompt_text.h"
#include "ui/settings/sheets/sheet_layouts.h"

#include <vector>

namespace tiko::ui::sheets {
namespace {

const std::string kEmDash = "\xE2\x80\x94";
const std::string kEnDash = "\xE2\x80\x93";
// Carries its own spaces because it is passed to `joined` as a complete separator.
const std::string kArrow = " \xE2\x86\x92 ";

// The separator goes before every value but the first, so an empty list gives an empty string and
// a single value stands alone.
template <typename T, typename Format>
std::string joined(const std::vector<T>& values, const std::string& separator, Format&& format) {
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i) {
        out += (i ? separator : "") + format(values[i]);
    }
    return out;
}

// Frames are stored counting from 0 and shown counting from 1, to match the cell wording.
std::string frameNumber(int index) {
    return std::to_string(index + 1);
}

std::string seconds(double value) {
    return shortNumber(value) + "s";
}

// Both ends are inclusive and count from 1.
std::string columns(int first, int last) {
    return "Columns " + std::to_string(first) + kEnDash + std::to_string(last);
}

// `firstColumn` counts from 1. With four frames, a pose starting at column 5 fills cells 5 to 8.
// Cell numbers are column numbers, so they start again in each row instead of running on across
// the sheet. The pose needs a description for each of the kPoseFrameCount frames.
std::string poseBlock(const PoseDefinition& pose, char letter, int firstColumn) {
    const int last = firstColumn + kPoseFrameCount - 1;
    std::string out = "  Pose " + std::string(1, letter) + " [" + pose.id + "] " + kEmDash + " \"" +
                      pose.label + "\" (" + pose.description + ") [Columns " +
                      std::to_string(firstColumn) + " to " + std::to_string(last) + ", " +
                      std::to_string(kPoseFrameCount) + " frames]:";
    out += "\n    Playback policy: " + playbackPolicyText(&pose.playback);
    for (int k = 0; k < kPoseFrameCount; ++k) {
        const std::string cell = std::to_string(firstColumn + k);
        out +=
            "\n    Cell " + cell + " (Col " + cell + "): " + pose.frameDescriptions[std::size_t(k)];
    }
    return out;
}

// The column ranges in the heading are literals, whereas `poseBlock` derives its own from
// kPoseFrameCount; the two agree only while a pose has four frames.
std::string rowBlock(int row, const PoseDefinition& a, const PoseDefinition& b) {
    return "Row " + std::to_string(row) + " (" + columns(1, 4) + ": " + a.label + " [" + a.id +
           "]; " + columns(5, 8) + ": " + b.label + " [" + b.id + "]):\n" + poseBlock(a, 'A', 1) +
           "\n" + poseBlock(b, 'B', 5);
}

std::string posesSection(const PosePackDefinition& pack) {
    std::vector<std::string> blocks;
    // Each row shows two consecutive poses of the pack: row 1 takes entries 0 and 1, row 2 takes
    // entries 2 and 3. The order of the pack therefore decides where a pose lands on the sheet.
    for (std::size_t r = 0; r < pack.poses.size() / 2; ++r) {
        const PoseDefinition* a = findPose(pack.poses[2 * r]);
        const PoseDefinition* b = findPose(pack.poses[2 * r + 1]);
        blocks.push_back(rowBlock(int(r) + 1, *a, *b));
    }
    // The totals are fixed text, not counted from the pack, so they hold for packs of exactly 8
    // poses.
    return "THE 8 POSES AND 32 CELLS:\n" + joinSections(blocks);
}

// Built from the layout constants, so the size asked for follows them when they change.
std::string sheetSize() {
    return std::to_string(kAskedSheetWidth) + "x" + std::to_string(kAskedSheetHeight);
}

std::string cellSize() {
    return std::to_string(kAskedCellWidth) + "x" + std::to_string(kAskedCellHeight);
}

// The part of the prompt that is the same for every pack; only `subject` varies. Each element
// becomes one section, and their order here is their order in the prompt. Sizes are filled in from
// constants, but the counts of poses, frames, cells, columns and rows are literals that have to
// agree with `posesSection` and `closingSections`.
std::vector<std::string> fixedSections(const std::string& subject) {
    return {
        "I am making an extended animated pose pack for my desktop companion character.\n"
        "Please create ONE image: a sprite sheet of " +
            subject +
            " performing 8 new animated poses (4 frames per pose, 32 cells, 8 columns x 4 rows).",
        bulletSection(
            "REFERENCE IDENTITY & DESIGN LOCK (CRITICAL):",
            {"Match the attached character exactly in all 32 cells: face, eyes, eyebrows, hair, "
             "clothing, shoes, colour palette, line weight and shading.",
             "Do not redesign anything; only the pose, the posture and the expression change."}),
        bulletSection("STYLE & FACING:",
                      {"The same chibi style as the reference.",
                       "Facing right in a three-quarter view, unless the action itself faces the "
                       "viewer.",
                       "Limbs visible; the limbs on the far side slightly darker."}),
        contentSafetySection(),
        bulletSection("OUTPUT FORMAT:",
                      {"One PNG of exactly " + sheetSize() + " pixels.",
                       "An exact 8x4 grid of 32 cells of " + cellSize() +
                           " pixels, matching the exact " + cellSize() +
                           " cell geometry of the default companion sprite sheet.",
                       backgroundBullet(),
                       "Nothing but the character: no grid lines, borders, labels, numbers, "
                       "captions, watermarks, shadows, ground or scenery."}),
        bulletSection("SIZE AND POSITION INSIDE EACH CELL:",
                      cellGeometryBullets("; it is also the contact line when sitting")),
        bulletSection(
            "NATURAL MOVEMENT & ACTION TIMING:",
            {"Head and torso on the vertical centre line of the cell.",
             "Each pose is 4 frames across 4 consecutive columns: Pose A in " + columns(1, 4) +
                 ", Pose B in " + columns(5, 8) + ".",
             "Calm, natural movement, never frantic unless the pose says so.",
             "Each four-frame sequence is a short action with a beginning, a middle and a "
             "settled moment; the size and the baseline stay the same throughout.",
             "Follow each pose's playback policy: in a loop the last frame of the repeating "
             "part connects back to its first; a one-shot action ends in a stable pose; recovery "
             "frames are calmer than the peak."}),
    };
}

// Repeats the key demands as a checklist. It has to stay in line with the rules in
// `fixedSections`, because a contradiction would give the generator two different orders.
std::vector<std::string> closingSections() {
    return {bulletSection("FINAL QUALITY CHECK BEFORE RETURNING THE IMAGE:",
                          {"32 distinct cells in 8 columns and 4 rows.",
                           "Pose A in " + columns(1, 4) + " and Pose B in " + columns(5, 8) +
                               " in every row.",
                           "Identity consistent with the reference and with the 12 base poses.",
                           "A transparent (or flat " + std::string(kFallbackBackground) +
                               ") background without borders, lines or labels.",
                           "Margins everywhere, so that nothing is clipped."}),
            "Please return the finished PNG as a single downloadable image."};
}

} // namespace

// Frame numbers and sequence steps are different counts: `loopFrom` is an index into `sequence`,
// not a frame. With the sequence 0, 2, 3 and a `loopFrom` of 1, the text lists frames 1, 3 and 4
// and repeats from sequence step 2, which shows frame 3. A null pointer gives the plain default of
// playing once and holding the last frame.
std::string playbackPolicyText(const PosePlayback* playback) {
    if (!playback) {
        return "Play frames 1" + kEnDash + "4 once and hold frame 4.";
    }
    std::string text =
        joined(playback->sequence, kArrow, frameNumber) + "; frame holds " +
        joined(playback->frameDurations, ", ", seconds) + "; " +
        (playback->loopFrom ? "repeat from sequence step " + std::to_string(*playback->loopFrom + 1)
                            : std::string("one-shot"));
    // Exit frames follow the main sequence and may come without durations of their own, in which
    // case the text asks for normal timing instead of printing an empty list.
    if (!playback->exit.empty()) {
        text += "; exit through frame(s) " + joined(playback->exit, kArrow, frameNumber) + "; ";
        text += playback->exitDurations.empty()
                    ? std::string("use normal frame timing")
                    : "exit holds " + joined(playback->exitDurations, ", ", seconds);
    }
    return text;
}

Result<std::string> buildPosePackPrompt(std::string_view packId, std::string_view avatarName,
                                        std::string_view notes) {
    const PosePackDefinition* pack = findPosePack(packId);
    if (!pack) {
        return Result<std::string>::failure("Unknown pose pack id: " + std::string(packId));
    }
    std::vector<std::string> sections =
        fixedSections(subjectPhrase("the character shown in the attached reference image",
                                    promptField(avatarName, kPromptNameLimit)));
    sections.push_back(posesSection(*pack));
    // The field is tested after `promptField` has processed it, so notes that come out empty add
    // no heading without content.
    if (const std::string extra = promptField(notes, kPromptNotesLimit); !extra.empty()) {
        sections.push_back("ADDITIONAL INSTRUCTIONS: " + extra);
    }
    // The closing sections go after the user's notes, so the checklist and the request for the
    // file end the prompt. The temporary vector lives until the loop is done, so its strings can
    // be moved out.
    for (std::string& s : closingSections()) {
        sections.push_back(std::move(s));
    }
    return joinSections(sections);
}

} // namespace tiko::ui::sheets
