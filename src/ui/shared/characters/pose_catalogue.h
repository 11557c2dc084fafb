#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tiko::ui {

// How a catalogue pose is played when the behaviour engine picks it: the frame indexes shown,
// the step to repeat from (none for a one-shot), how long each step is held, and the frames
// shown once when a looping pose is ended.
struct PosePlayback {
    std::vector<int> sequence;
    std::optional<int> loopFrom;
    std::vector<double> frameDurations;
    std::vector<int> exit;
    std::vector<double> exitDurations;
};

// How a pose moves the character while it plays.
enum class MotionKind { Stationary, EdgePeek, EdgeClimb, Fly, RoamDash };
// "stationary", "edge-peek", "edge-climb", "fly" or "roam-dash", as the importers show it.
std::string_view toString(MotionKind kind);

struct PoseDefinition {
    std::string id;
    std::string label;
    std::string description;
    std::array<std::string, 4> frameDescriptions;
    int fps;
    bool loop;
    MotionKind motionKind;
    int ambientWeight;
    std::string sourceFacing; // always "right"
    PosePlayback playback;
};

inline constexpr int kPoseFrameCount = 4;

// The 24 extra poses, in catalogue order.
const std::vector<PoseDefinition>& poseCatalogue();
const PoseDefinition* findPose(std::string_view id);
bool isCataloguePose(std::string_view id);

struct PosePackDefinition {
    std::string id;
    std::string name;
    std::array<std::string, 8> poses; // in sheet order
};

const std::vector<PosePackDefinition>& posePacks();
const PosePackDefinition* findPosePack(std::string_view id);

// Where a pose frame lies on a pose-pack sheet: "8x4" (8 columns, 4 rows, the default) or
// "4x8". poseIndex is the pose's place in its pack (0..7), frame 0..3.
struct SheetCell {
    int row;
    int column;
};
SheetCell poseSheetCell(std::string_view orientation, int poseIndex, int frame);

} // namespace tiko::ui
