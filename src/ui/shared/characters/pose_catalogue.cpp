/*
 * Holds the fixed tables of poses and pose packs, with the lookups over them. Both tables are
 * built on first use and then stay unchanged, so the references and pointers handed out remain
 * valid while the program runs. A pack names its poses by id only; a caller goes from findPosePack
 * to the ids and from each id to findPose, as buildPosePackPatch does. The ids also become
 * animation names and parts of file names there, so renaming one changes which files a manifest
 * points to.
 */
#include "ui/shared/characters/pose_catalogue.h"

namespace tiko::ui {
namespace {

using Seq = std::vector<int>;
using Dur = std::vector<double>;

// Lets each catalogue row be written as one flat call, grouping the last five values into a
// PosePlayback. The fixed "right" is the same for each pose, so it is not a parameter. The two
// exit lists default to empty, which the poses that do not loop rely on. The arguments are taken
// by value and moved on, so the strings and lists are not copied a second time.
PoseDefinition pose(std::string id, std::string label, std::string description,
                    std::array<std::string, 4> frames, int fps, bool loop, MotionKind motion,
                    int weight, Seq sequence, std::optional<int> loopFrom, Dur durations,
                    Seq exit = {}, Dur exitDurations = {}) {
    return PoseDefinition{std::move(id),
                          std::move(label),
                          std::move(description),
                          std::move(frames),
                          fps,
                          loop,
                          motion,
                          weight,
                          "right",
                          PosePlayback{std::move(sequence), loopFrom, std::move(durations),
                                       std::move(exit), std::move(exitDurations)}};
}

// Rules that the rows keep and a new row should follow: sequence and exit hold frame numbers from
// 0 to 3, matching the four frame descriptions; durations has one value for each step of the
// sequence, and exitDurations one for each exit step; loopFrom is set exactly when loop is true
// and is a position within the sequence. The id must be unique, because findPose stops at the
// first match, and it must be listed in a pack for buildPosePackPatch to reach it.
std::vector<PoseDefinition> buildCatalogue() {
    const std::optional<int> none;
    // The plain order, each frame once. Rows that repeat a frame or leave one out write their own
    // sequence.
    const Seq four = {0, 1, 2, 3};
    // Durations go by step, not by frame. Meditate runs 0, 1, 2, 3, 2, so it needs five values,
    // and frame 2 has its 1.5 written twice. Dizzy runs only 0, 1, 2 with three values and keeps
    // frame 3 for its exit, at 1.1. Panic is the one looping pose with no exit frames. A loopFrom
    // of 1 points at the second step, as in laugh, while coffee, reading and fly use 0, the first
    // step.
    return {
        pose("sit", "Sit",
             "Lowering into a comfortable seated rest, then settling into an easy, quiet posture.",
             {"Standing, starting to bend the knees", "Lowering halfway toward the ground",
              "Seated, legs stretched out in front", "Settled into a relaxed seated rest"},
             4, false, MotionKind::Stationary, 10, four, none, {0.35, 0.45, 0.9, 1.8}),
        pose("stretch", "Stretch",
             "Waking up the shoulders and back with an unhurried overhead stretch.",
             {"Standing, arms starting to rise", "Arms raised past the shoulders",
              "Full overhead stretch on tiptoe, eyes closed",
              "Lowering the arms with a content smile"},
             4, false, MotionKind::Stationary, 8, four, none, {0.35, 0.75, 0.4, 0.9}),
        pose("yawn", "Yawn", "A slow, sleepy yawn, followed by a relaxed blink.",
             {"Drowsy half-closed eyes", "Mouth opening into a yawn",
              "Widest yawn, paw over the mouth, eyes squeezed shut", "Relaxed sleepy blink"},
             4, false, MotionKind::Stationary, 7, four, none, {0.5, 0.9, 0.45, 0.8}),
        pose("laugh", "Laugh", "A warm laugh that builds into a few gentle chuckles, then settles.",
             {"Starting to giggle", "Laughing with the mouth wide open",
              "Chuckling, leaning back a little", "Settling with a happy grin"},
             6, true, MotionKind::Stationary, 8, four, 1, {0.4, 0.48, 0.42, 0.6}, {3}, {0.8}),
        pose("cry", "Cry", "A subdued tearful moment with a small sniffle and a gentle wipe.",
             {"Lip trembling, eyes welling up", "Tears starting to run", "Sniffling with tears",
              "Wiping the tears gently"},
             4, true, MotionKind::Stationary, 4, four, 1, {0.65, 0.9, 1.1, 0.9}, {3}, {1.0}),
        pose("angry", "Angry",
             "A brief, mild sulk: one small stomp, a huff, then easing out of the frown.",
             {"Frowning with fists on the hips", "One small stomp", "Huffing a puff of steam",
              "Easing out of the frown"},
             5, true, MotionKind::Stationary, 5, four, 1, {0.45, 0.55, 0.75, 0.65}, {3}, {0.8}),
        pose("shy", "Shy", "Blushing bashfully and looking away.",
             {"Blushing, glancing down", "Looking away bashfully", "Shuffling one foot",
              "Peeking back with a small smile"},
             4, true, MotionKind::Stationary, 7, four, 1, {0.4, 0.6, 0.45, 0.55}, {3}, {0.7}),
        pose("thinking", "Thinking", "Pondering with hand on chin and looking up.",
             {"Hand to chin, looking up", "A thought starts to form", "Deep in thought",
              "A question mark above the head"},
             4, true, MotionKind::Stationary, 8, four, 1, {0.4, 0.7, 0.75, 0.45}, {3}, {0.7}),
        pose("bored", "Bored", "Resting chin on palm, daydreaming and slouching.",
             {"Slouching with half-closed eyes", "Gazing up, daydreaming", "Sinking lower",
              "A long bored sigh"},
             4, true, MotionKind::Stationary, 7, four, 1, {0.45, 1.0, 0.4, 0.65}, {3}, {0.7}),
        pose("exercise", "Exercise",
             "A short set of easy jumping jacks, with a soft landing between reps.",
             {"Ready stance", "Arms and legs moving out", "Full stretch of the rep",
              "Soft landing back to the start"},
             5, true, MotionKind::Stationary, 6, four, 1, {0.45, 0.42, 0.42, 0.8}, {3}, {0.9}),
        pose("meditate", "Meditate", "Peaceful zen meditation in lotus posture.",
             {"Settling into lotus posture", "Eyes closed, breathing in", "Floating slightly, calm",
              "Breathing out, serene"},
             4, true, MotionKind::Stationary, 8, {0, 1, 2, 3, 2}, 1, {0.55, 1.2, 1.5, 1.2, 1.5},
             {3}, {0.7}),
        pose("eat", "Eat",
             "Taking a small bite, chewing at an easy pace, and swallowing before the next bite.",
             {"Holding a snack", "Taking a small bite", "Chewing happily",
              "Swallowing, crumbs falling"},
             5, true, MotionKind::Stationary, 8, four, 1, {0.6, 0.55, 0.9, 0.65}, {3}, {0.8}),
        pose("coffee", "Coffee", "Warming both hands on a mug, taking a careful sip, and relaxing.",
             {"Holding a warm mug", "Blowing on the steam", "Taking a careful sip",
              "Relaxed, content sigh"},
             4, true, MotionKind::Stationary, 9, four, 0, {1.1, 0.8, 0.65, 1.2}, {3}, {0.7}),
        pose("reading", "Reading",
             "Reading quietly with small eye movements and an occasional page turn.",
             {"Reading the left page", "Eyes moving along the lines", "Reading the right page",
              "Turning a page"},
             4, true, MotionKind::Stationary, 8, four, 0, {1.2, 1.2, 0.7, 0.75}, {1}, {1.1}),
        pose("listening", "Listening",
             "Listening comfortably, with a gentle head bob and occasional foot tap.",
             {"Eyes closed, enjoying the music", "Head bobbing to the beat",
              "Swaying the other way", "Tapping a foot along"},
             4, true, MotionKind::Stationary, 7, four, 1, {0.7, 0.75, 0.75, 1.0}, {3}, {0.9}),
        pose("speaking", "Speaking",
             "Speaking conversationally, with small gestures and natural pauses.",
             {"Starting to talk", "Explaining with an open hand", "A short pause",
              "Finishing the point with a smile"},
             5, true, MotionKind::Stationary, 6, four, 1, {0.65, 0.7, 0.8, 1.1}, {3}, {1.1}),
        pose("peek", "Edge Peek",
             "Peeking out curiously around the monitor screen border but not from bottom to up.",
             {"Hidden at the edge", "Leaning out curiously", "Looking around wide-eyed",
              "Spotting the viewer with a grin"},
             4, false, MotionKind::EdgePeek, 5, four, none, {0.5, 0.45, 0.55, 0.7}),
        pose("climb", "Edge Climb", "Climbing up and down the vertical screen edge.",
             {"Reaching up with one hand", "Pulling up", "Reaching up with the other hand",
              "Pulling up again"},
             5, true, MotionKind::EdgeClimb, 4, four, 1, {0.35, 0.4, 0.35, 0.55}, {3}, {0.7}),
        pose("fly", "Fly", "Soaring and hovering gracefully above the ground.",
             {"Wings up, hovering", "Wings sweeping down", "Gliding", "Wings rising again"}, 5,
             true, MotionKind::Fly, 4, four, 0, {0.5, 0.45, 0.4, 0.55}, {3}, {0.7}),
        pose("dizzy", "Dizzy",
             "A brief dizzy wobble that gradually steadies into a lingering daze.",
             {"Swirly eyes, swaying", "Wobbling to one side", "Wobbling to the other side",
              "Steadying in a daze"},
             5, true, MotionKind::Stationary, 5, {0, 1, 2}, 1, {0.5, 0.35, 0.35}, {3}, {1.1}),
        pose("facepalm", "Facepalm", "Exasperated slap of palm against forehead.",
             {"Unimpressed look", "Hand rising", "Palm against the forehead",
              "A long sigh behind the hand"},
             4, false, MotionKind::Stationary, 6, four, none, {0.35, 0.35, 0.6, 0.75}),
        pose("panic", "Panic Dash", "Frantic flailing sprint dashing across the screen.",
             {"Startled, starting to run", "Flailing sprint, arms up", "Legs a blur",
              "Still dashing, sweat flying"},
             6, true, MotionKind::RoamDash, 4, four, 1, {0.4, 0.35, 0.35, 0.45}),
        pose("celebrate", "Celebrate", "Triumphant victory cheer with raised fists.",
             {"Crouching to jump", "Leaping with fists raised", "Top of the jump, confetti",
              "Landing with a cheer"},
             5, false, MotionKind::Stationary, 7, four, none, {0.35, 0.45, 0.55, 0.75}),
        pose("wink", "Wink", "Playful wink and friendly finger-gun.",
             {"Looking at viewer with warm confident smile",
              "Playfully winking one eye while pointing a finger-gun forward",
              "Holding the charming wink with little star sparkle twinkle",
              "Opening both eyes again, lowering hand with friendly chuckle"},
             4, false, MotionKind::Stationary, 8, four, none, {0.4, 0.45, 0.5, 0.7}),
    };
}

} // namespace

// The switch has no default, so a compiler with that warning on can point out a new MotionKind
// that lacks a name here. The return after it catches values that match no case and treats them as
// stationary.
std::string_view toString(MotionKind kind) {
    switch (kind) {
    case MotionKind::Stationary:
        return "stationary";
    case MotionKind::EdgePeek:
        return "edge-peek";
    case MotionKind::EdgeClimb:
        return "edge-climb";
    case MotionKind::Fly:
        return "fly";
    case MotionKind::RoamDash:
        return "roam-dash";
    }
    return "stationary";
}

const std::vector<PoseDefinition>& poseCatalogue() {
    // A local static is built once, at the first call, even if several threads arrive together.
    // Because the vector is const and never grows, pointers to its elements stay good, which
    // findPose depends on.
    static const std::vector<PoseDefinition> catalogue = buildCatalogue();
    return catalogue;
}

// Compares ids exactly, including case, one after another; with 24 poses no index is needed. An
// unknown or empty id gives null, so a caller that takes ids from outside has to test the result.
// The pointer belongs to the catalogue and must not be deleted.
const PoseDefinition* findPose(std::string_view id) {
    for (const PoseDefinition& p : poseCatalogue()) {
        if (p.id == id) {
            return &p;
        }
    }
    return nullptr;
}

bool isCataloguePose(std::string_view id) {
    return findPose(id) != nullptr;
}

// Three packs of eight poses, which together cover the 24 catalogue poses once each. The ids are
// plain strings that nothing checks at build time, so a pose renamed in the catalogue has to be
// renamed here as well. A pack id also ends up in the frame paths of user avatars, as the folder
// below "poses/".
const std::vector<PosePackDefinition>& posePacks() {
    static const std::vector<PosePackDefinition> packs = {
        {"everyday",
         "Everyday & Relaxing",
         {"sit", "stretch", "yawn", "laugh", "cry", "angry", "shy", "thinking"}},
        {"focus",
         "Focus & Breaktime",
         {"bored", "exercise", "meditate", "eat", "coffee", "reading", "listening", "speaking"}},
        {"action",
         "Action & Expressive",
         {"peek", "climb", "fly", "dizzy", "facepalm", "panic", "celebrate", "wink"}},
    };
    return packs;
}

// Gives null for an unknown id, which buildPosePackPatch turns into a failure.
const PosePackDefinition* findPosePack(std::string_view id) {
    for (const PosePackDefinition& p : posePacks()) {
        if (p.id == id) {
            return &p;
        }
    }
    return nullptr;
}

// Finds the cell of one frame of a pose in a sheet. Both indexes count from 0 and neither is
// checked, so the caller keeps frame within 0 to 3 and poseIndex within the pack.
SheetCell poseSheetCell(std::string_view orientation, int poseIndex, int frame) {
    // Here each pose has a line of its own: pose 5, frame 2 is cell {5, 2}. Any other orientation
    // text, even an unknown one, falls through to the layout below.
    if (orientation == "4x8") {
        return {poseIndex, frame};
    }
    // Two poses share a line, the even one in places 0 to 3 and the odd one in 4 to 7. Pose 5,
    // frame 2 gives 5 / 2 = 2 and 1 * 4 + 2 = 6, so cell {2, 6}. The eight poses of a pack thus
    // fill four lines of eight.
    return {poseIndex / 2, (poseIndex % 2) * 4 + frame};
}

} // namespace tiko::ui
