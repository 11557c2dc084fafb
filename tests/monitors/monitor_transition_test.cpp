#include "monitor_fixtures.h"
#include "support/fake_transition_character.h"
#include "support/frame_step.h"
#include "support/page_log_capture.h"
#include "ui/companion/monitors/monitor_transition.h"
#include "ui/companion/motion/boundaries.h"

#include <functional>
#include <gtest/gtest.h>

using namespace tiko::ui;
using namespace tiko::test;

namespace {

// C in the middle with a display on each side, all at scale 1 with a 40 px task bar and a
// 128 px character: on C it walks x 1920..3712 on ground 1992. U sits above C's right part
// (shared x 2720..3840), D below, L left and R right of it.
std::vector<DisplayInfo> plusLayout() {
    return {display("C", {1920, 1080, 1920, 1080}, 40), display("U", {2720, 0, 1920, 1080}, 40),
            display("D", {1920, 2160, 1920, 1080}, 40), display("L", {0, 1080, 1920, 1080}, 40),
            display("R", {3840, 1080, 1920, 1080}, 40)};
}

// The transition as the runtime drives it: the character moves first in each frame, entering a
// display makes its work area the character's and pulls the character into it.
struct TransitionRig {
    std::vector<DisplayInfo> live; // the display list as it is now
    DisplayTopology topology;
    PageLogCapture log;
    FakeTransitionCharacter character;
    MonitorTransition transition;
    std::string current;
    std::vector<std::string> entered;
    int completed = 0;

    TransitionRig(const std::vector<DisplayInfo>& displays, std::string start, double x)
        : live(displays)
        , topology(displays)
        , transition(
              topology, [this](const std::string& id) { return displayById(live, id); }, character,
              log)
        , current(std::move(start)) {
        log.verbose = true;
        character.workArea = topology.byId(current)->workArea;
        character.at = {x, character.groundY()};
    }

    bool begin(LinkDirection direction) {
        TransitionCallbacks callbacks;
        callbacks.onEnterDisplay = [this](const DisplayInfo& d) {
            entered.push_back(d.id);
            current = d.id;
            character.workArea = d.workArea;
            character.at = Boundaries(d.workArea, character.box).clampPosition(character.at);
        };
        callbacks.onComplete = [this] { ++completed; };
        return transition.begin(current, direction, std::move(callbacks));
    }
    TransitionStage step() {
        character.step(kFrame);
        transition.update(kFrame);
        return transition.currentStage();
    }
    // Steps until the move is over (at most a minute); the stages it went through.
    std::vector<TransitionStage> runToEnd() {
        std::vector<TransitionStage> stages{transition.currentStage()};
        for (double t = 0; transition.isActive() && t < 60; t += kFrame) {
            if (const TransitionStage s = step(); s != stages.back()) {
                stages.push_back(s);
            }
        }
        return stages;
    }
    void runUntil(TransitionStage stage) {
        for (double t = 0; transition.currentStage() != stage; t += kFrame) {
            ASSERT_LT(t, 60) << "never reached " << toString(stage);
            step();
        }
    }
};

TEST(MonitorTransition, WalksToTheEdgeLooksJumpsAndLandsOnTheDisplayThatWay) {
    struct Row {
        LinkDirection direction;
        const char* to;
        double walkX;
        Point placed;
        Point landed;
        double fallSeconds;
    };
    const Row rows[] = {
        // Up: to the nearest x of the shared range, onto U's ground.
        {LinkDirection::Up, "U", 2720, {2720, 912}, {2720, 912}, 0},
        // Down: straight down from where it stands, from D's top to its ground.
        {LinkDirection::Down, "D", 2200, {2200, 2160}, {2200, 3072}, (3072 - 2160) / 1500.0},
        {LinkDirection::Right, "R", 3712, {3840, 1992}, {3840, 1992}, 0},
        {LinkDirection::Left, "L", 1920, {1792, 1992}, {1792, 1992}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(toString(row.direction));
        TransitionRig rig(plusLayout(), "C", 2200);
        ASSERT_TRUE(rig.begin(row.direction));
        EXPECT_TRUE(rig.log.contains(std::string("[DISPLAY] Monitor transition requested: C -> ") +
                                     row.to + " (" + toString(row.direction) + ")"));

        const std::vector<TransitionStage> stages = rig.runToEnd();

        const auto number = [](double v) { return std::to_string(static_cast<long long>(v)); };
        const std::vector<std::string> requests = {"play walk",
                                                   "walk to " + number(row.walkX),
                                                   "arrived",
                                                   "play jump",
                                                   "place " + number(row.placed.x) + "," +
                                                       number(row.placed.y),
                                                   "play land",
                                                   "rest"};
        EXPECT_EQ(rig.character.requests(), requests);
        EXPECT_EQ(stages, (std::vector<TransitionStage>{
                              TransitionStage::ApproachingEdge, TransitionStage::Looking,
                              TransitionStage::Falling, TransitionStage::Recovering,
                              TransitionStage::Idle}));
        const FakeTransitionCharacter& c = rig.character;
        const std::string place = requests[4];
        EXPECT_NEAR(c.timeOf("play jump") - c.timeOf("arrived"), 0.45, kFrame + 1e-9);
        EXPECT_NEAR(c.timeOf("play land") - c.timeOf(place), row.fallSeconds, kFrame + 1e-9);
        EXPECT_NEAR(c.timeOf("rest") - c.timeOf("play land"), 0.35, kFrame + 1e-9);
        EXPECT_EQ(c.at, row.landed);
        EXPECT_EQ(rig.entered, std::vector<std::string>{row.to});
        EXPECT_EQ(rig.completed, 1);
        EXPECT_TRUE(rig.log.contains("[DISPLAY] Monitor transition complete"));
    }
}

// There and back over the edge between a scale 1 display and a scale 2 one above it: each
// landing is physically above or below the jump, so the character comes back where it left.
TEST(MonitorTransition, RoundTripOverAMixedScaleEdgeComesBackToTheSameSpot) {
    // P walks 0..1792 on ground 912; U is logical 960..2240 × -720..0, its ground -128.
    const auto displays = laidOut(
        {monitor("P", {0, 0, 1920, 1080}, 1, 40), monitor("U", {960, -1440, 2560, 1440}, 2)});
    TransitionRig rig(displays, "P", 1500);

    ASSERT_TRUE(rig.begin(LinkDirection::Up));
    rig.runToEnd();
    EXPECT_EQ(rig.character.at, (Point{1230, -128}));
    EXPECT_EQ(logicalToPhysical(displays, rig.character.at).x, 1500);

    ASSERT_TRUE(rig.begin(LinkDirection::Down));
    rig.runToEnd();
    EXPECT_EQ(rig.character.at, (Point{1500, 912}));
    EXPECT_EQ(rig.entered, (std::vector<std::string>{"U", "P"}));
    EXPECT_EQ(rig.completed, 2);
}

TEST(MonitorTransition, CancelStopsAtOnceAndLeavesTheCharacterWhereItIs) {
    struct Row {
        TransitionStage stage;
        bool walking;
        std::vector<std::string> entered;
    };
    const Row rows[] = {
        {TransitionStage::ApproachingEdge, true, {}},
        {TransitionStage::Looking, false, {}},
        {TransitionStage::Falling, false, {"U"}},
        {TransitionStage::Recovering, false, {"U"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(toString(row.stage));
        TransitionRig rig(plusLayout(), "C", 2600); // 120 px from U's shared range
        ASSERT_TRUE(rig.begin(LinkDirection::Up));
        rig.step();
        rig.runUntil(row.stage);
        std::vector<std::string> requests = rig.character.requests();
        const Point at = rig.character.at;

        rig.transition.cancel();
        EXPECT_FALSE(rig.transition.isActive());
        EXPECT_EQ(rig.log.count("Monitor transition cancelled"), 1);
        for (int i = 0; i < 120; ++i) {
            rig.step();
        }
        if (row.walking) {
            requests.push_back("stop");
        }
        EXPECT_EQ(rig.character.requests(), requests);
        EXPECT_EQ(rig.character.at, at);
        EXPECT_EQ(rig.entered, row.entered);
        EXPECT_EQ(rig.completed, 0);
        EXPECT_FALSE(rig.log.contains("Monitor transition complete"));
        // A cancelled move is over: the next one can start.
        EXPECT_TRUE(rig.begin(LinkDirection::Down));
    }
}

TEST(MonitorTransition, DoesNotStartWithoutADisplayToGoTo) {
    struct Row {
        const char* name;
        std::function<void(TransitionRig&)> prepare;
        LinkDirection direction;
    };
    const Row rows[] = {
        {"no display that way", [](TransitionRig&) {}, LinkDirection::Up},
        {"the display that way is gone", [](TransitionRig& r) { r.live.pop_back(); },
         LinkDirection::Right},
        {"from a display it does not know", [](TransitionRig& r) { r.current = "X"; },
         LinkDirection::Right},
        {"already moving", [](TransitionRig& r) { r.begin(LinkDirection::Right); },
         LinkDirection::Left},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TransitionRig rig({display("A", {0, 0, 1920, 1080}), display("B", {1920, 0, 1920, 1080})},
                          "A", 600);
        row.prepare(rig);
        const auto requests = rig.character.requests();
        const auto lines = rig.log.lines;
        EXPECT_FALSE(rig.begin(row.direction));
        EXPECT_EQ(rig.character.requests(), requests);
        EXPECT_EQ(rig.log.lines, lines);
    }
}

} // namespace
