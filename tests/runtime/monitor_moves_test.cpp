#include "runtime_sim.h"

namespace tiko::test {
namespace {

// Layouts of the fake desktop: "Main" (1920 x 1080, task bar 40 px) is always the primary.
struct Layout {
    const char* name;
    std::vector<Monitor> others;
    bool touching; // "Second" shares an edge with "Main"
};

Monitor display(const char* name, Rect bounds, double scale = 1) {
    return {std::string(name),
            bounds,
            {bounds.x, bounds.y, bounds.width, bounds.height - 40 * scale},
            scale};
}

const Layout kLayouts[] = {
    {"side by side", {display("Second", {1920, 0, 1920, 1080})}, true},
    {"stacked, the second above", {display("Second", {400, -1080, 1920, 1080})}, true},
    {"apart", {display("Second", {2300, 0, 1920, 1080})}, false},
    {"mixed scale", {display("Second", {1920, 0, 3840, 2160}, 2)}, true},
    {"three in a row",
     {display("Second", {1920, 0, 1920, 1080}), display("Third", {3840, 0, 1920, 1080})},
     true},
};

// Info lines are kept, to be looked for.
const settings::Json kInfoLinesKept = {{"advanced", {{"debugMode", true}}}};

// A settings change, as the settings window stores it.
void change(RuntimeSim& sim, const settings::Json& patch) {
    sim.rt().settingsStore()->update(patch);
    sim.settle();
}

class DisplayMoves : public ::testing::Test {
protected:
    void start(const Layout& layout, double x, const settings::Json& extra) {
        for (const Monitor& m : layout.others) {
            sim.monitors.monitors.push_back(m);
        }
        settings::Json stored = kInfoLinesKept;
        stored.merge_patch(extra);
        sim.startStandingAt(x, stored);
        ASSERT_TRUE(sim.rt().settingsReady());
    }
    CompanionRuntime& rt() { return sim.rt(); }
    Point at() { return rt().movement().getSnapshot().position; }
    const DisplayInfo& on() { return rt().currentDisplay(); }
    bool moving() { return rt().monitors().transitionActive(); }
    // Standing on the ground of its display, all of it inside the work area.
    void expectStandingOn(const std::string& id) {
        EXPECT_EQ(on().id, id);
        const Rect& area = on().workArea;
        EXPECT_GE(at().x, area.x);
        EXPECT_LE(at().x + 128, area.right());
        EXPECT_EQ(at().y, area.bottom() - 128);
        EXPECT_EQ(rt().movement().getSnapshot().mode, MovementMode::Idle);
    }
    void storeSetting(const settings::Json& patch) { change(sim, patch); }

    ScratchDir dir;
    RuntimeSim sim{dir.path()};
};

// A change to "specific" moves the character to the chosen display: over a shared edge it walks
// there, looks, jumps and lands; to a display apart from its own it is put there directly.
TEST_F(DisplayMoves, ChoosingADisplayTakesTheCharacterThereOnEveryLayout) {
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        ScratchDir d;
        RuntimeSim s{d.path()};
        for (const Monitor& m : layout.others) {
            s.monitors.monitors.push_back(m);
        }
        s.startStandingAt(900, kInfoLinesKept);
        ASSERT_EQ(s.rt().currentDisplay().id, "Main");
        change(s, {{"display", {{"mode", "specific"}, {"specificDisplayId", "Second"}}}});
        s.settle();
        std::vector<TransitionStage> stages;
        ASSERT_TRUE(s.runUntil(
            [&] {
                const TransitionStage stage = s.rt().monitors().transition().currentStage();
                if (stages.empty() || stages.back() != stage) {
                    stages.push_back(stage);
                }
                return s.rt().currentDisplay().id == "Second" &&
                       !s.rt().monitors().transitionActive() &&
                       s.rt().movement().getSnapshot().mode == MovementMode::Idle;
            },
            40));
        const Rect& area = s.rt().currentDisplay().workArea;
        const Point p = s.rt().movement().getSnapshot().position;
        EXPECT_EQ(p.y, area.bottom() - 128);
        EXPECT_GE(p.x, area.x);
        EXPECT_LE(p.x + 128, area.right());
        if (layout.touching) {
            EXPECT_TRUE(s.log.contains("Monitor transition requested: Main -> Second"));
            EXPECT_TRUE(s.log.contains("Monitor transition complete"));
            EXPECT_NE(std::find(stages.begin(), stages.end(), TransitionStage::Looking),
                      stages.end());
            EXPECT_NE(std::find(stages.begin(), stages.end(), TransitionStage::Recovering),
                      stages.end());
        } else {
            EXPECT_TRUE(s.log.contains("Moved directly to \"Second\""));
            EXPECT_FALSE(s.log.contains("Monitor transition requested"));
        }
        EXPECT_TRUE(s.log.contains("Companion is now on \"Second\""));

        // And "primary" brings it home the same way.
        change(s, {{"display", {{"mode", "primary"}}}});
        s.settle();
        ASSERT_TRUE(s.runUntil(
            [&] {
                return s.rt().currentDisplay().id == "Main" &&
                       !s.rt().monitors().transitionActive() &&
                       s.rt().movement().getSnapshot().mode == MovementMode::Idle;
            },
            40));
    }
}

// With moves between displays switched off, or hidden until something is to be said, the
// character is put on the chosen display at once.
TEST_F(DisplayMoves, WithoutActedMovesTheCharacterIsPutThereDirectly) {
    const settings::Json cases[] = {
        {{"display", {{"allowMonitorTransitions", false}}}},
        {{"behavior", {{"roamMode", "reminders-only"}}}},
    };
    for (const settings::Json& extra : cases) {
        SCOPED_TRACE(extra.dump());
        ScratchDir d;
        RuntimeSim s{d.path()};
        s.monitors.monitors.push_back(kLayouts[0].others[0]);
        settings::Json stored = kInfoLinesKept;
        stored.merge_patch(extra);
        s.startStandingAt(900, stored);
        change(s, {{"display", {{"mode", "specific"}, {"specificDisplayId", "Second"}}}});
        s.settle();
        EXPECT_EQ(s.rt().currentDisplay().id, "Second");
        EXPECT_FALSE(s.rt().monitors().transitionActive());
        EXPECT_TRUE(s.log.contains("Moved directly to \"Second\""));
    }
}

// Follow-me: the cursor resting 3 s on another display brings the character over; passing over
// one for 2 s does not.
TEST_F(DisplayMoves, FollowMeFollowsTheCursorOnlyWhenItStays) {
    start(kLayouts[0], 900, {{"display", {{"mode", "follow-me"}}}});
    sim.cursor.at = {2500, 300};
    sim.runFor(2);
    sim.cursor.at = {500, 300};
    sim.runFor(3);
    EXPECT_FALSE(moving());
    EXPECT_EQ(on().id, "Main");

    sim.cursor.at = {2500, 300};
    ASSERT_TRUE(sim.runUntil([&] { return moving(); }, 3.5));
    EXPECT_TRUE(sim.log.contains("User has moved to \"Second\""));
    // It walks to the shared edge before it jumps: no step further than a frame's walk.
    double last = at().x;
    while (on().id == "Main") {
        sim.frame();
        if (on().id == "Main") {
            // (A frame is 16 or 17 ms of the clock.)
            EXPECT_LE(std::abs(at().x - last), rt().movement().config().walkSpeed * 0.017 + 1e-6);
            last = at().x;
        }
        ASSERT_LT(sim.nowMs(), 60'000);
    }
    EXPECT_EQ(last, 1920 - 128);
    ASSERT_TRUE(sim.runUntil([&] { return !moving(); }, 3));
    expectStandingOn("Second");
}

// Follow-me and roam on every layout: the pointer resting on "Second" brings the character there
// (acted out where the displays touch), and roaming takes it to another display by itself.
TEST_F(DisplayMoves, FollowMeAndRoamReachAnotherDisplayOnEveryLayout) {
    for (const Layout& layout : kLayouts) {
        for (const char* mode : {"follow-me", "roam"}) {
            SCOPED_TRACE(std::string(layout.name) + ", " + mode);
            ScratchDir d;
            RuntimeSim s{d.path()};
            for (const Monitor& m : layout.others) {
                s.monitors.monitors.push_back(m);
            }
            const Rect second = layout.others[0].bounds; // physical
            s.cursor.at = {second.x + second.width / 2, second.y + second.height / 2};
            settings::Json stored = kInfoLinesKept;
            stored.merge_patch(
                {{"display", {{"mode", mode}}},
                 {"character", {{"autonomousBehavior", std::string(mode) == "roam"}}},
                 {"behavior", {{"sleepWhenIdle", false}}}});
            s.startStandingAt(900, stored);
            ASSERT_TRUE(s.runUntil(
                [&] {
                    return s.rt().currentDisplay().id != "Main" &&
                           !s.rt().monitors().transitionActive() &&
                           s.rt().movement().getSnapshot().mode == MovementMode::Idle;
                },
                600));
            if (std::string(mode) == "follow-me") {
                EXPECT_EQ(s.rt().currentDisplay().id, "Second");
                EXPECT_TRUE(s.log.contains(layout.touching ? "Monitor transition complete"
                                                           : "Moved directly to \"Second\""));
            }
            const Rect& area = s.rt().currentDisplay().workArea;
            const Point p = s.rt().movement().getSnapshot().position;
            EXPECT_GE(p.x, area.x);
            EXPECT_LE(p.x + 128, area.right());
            EXPECT_LE(p.y + 128, area.bottom());
        }
    }
}

// Roam: on its own the character now and then goes to another display, only while it stands.
TEST_F(DisplayMoves, RoamingWandersToAnotherDisplayNowAndThen) {
    start(kLayouts[4], 900,
          {{"display", {{"mode", "roam"}}}, {"character", {{"autonomousBehavior", true}}}});
    std::set<std::string> visited{on().id};
    sim.runUntil(
        [&] {
            visited.insert(on().id);
            return visited.size() >= 2;
        },
        600);
    EXPECT_GE(visited.size(), 2u);
    EXPECT_TRUE(sim.log.contains("Monitor transition requested: Main -> Second"));
}

// The display under the character goes away while it walks, or while it moves to it: it comes
// down whole on a display that is left, with a warning.
TEST_F(DisplayMoves, UnpluggingTheCharactersDisplayMidWalkOrMidMoveLandsItOnTheRemainingOne) {
    for (const bool midMove : {false, true}) {
        SCOPED_TRACE(midMove ? "mid-move" : "mid-walk");
        ScratchDir d;
        RuntimeSim s{d.path()};
        s.monitors.monitors.push_back(kLayouts[0].others[0]);
        s.startStandingAt(900);
        if (midMove) {
            change(s, {{"display", {{"mode", "specific"}, {"specificDisplayId", "Second"}}}});
            s.settle();
            ASSERT_TRUE(s.runUntil(
                [&] {
                    return s.rt().monitors().transition().currentStage() ==
                           TransitionStage::Falling;
                },
                30));
            ASSERT_EQ(s.rt().currentDisplay().id, "Second");
            // The pinned display going away leaves the primary one.
            change(s, {{"display", {{"mode", "roam"}}}});
        } else {
            change(s, {{"display",
                        {{"mode", "specific"},
                         {"specificDisplayId", "Second"},
                         {"allowMonitorTransitions", false}}}});
            s.settle();
            ASSERT_EQ(s.rt().currentDisplay().id, "Second");
            change(s, {{"display", {{"mode", "roam"}}},
                       {"character", {{"autonomousBehavior", true}}}});
            s.settle();
            ASSERT_TRUE(s.runUntil(
                [&] { return s.rt().movement().getSnapshot().mode == MovementMode::Walking; }, 60));
        }
        s.monitors.monitors.pop_back();
        s.rt().checkDisplaysNow();
        s.settle();
        EXPECT_FALSE(s.rt().monitors().transitionActive());
        EXPECT_TRUE(s.log.contains("Display \"Second\" is gone; moving to \"Main\""));
        ASSERT_TRUE(s.runUntil(
            [&] {
                return s.rt().movement().getSnapshot().mode != MovementMode::Falling &&
                       s.rt().movement().getSnapshot().grounded;
            },
            3));
        EXPECT_EQ(s.rt().currentDisplay().id, "Main");
        const Point p = s.rt().movement().getSnapshot().position;
        EXPECT_GE(p.x, 0);
        EXPECT_LE(p.x + 128, 1920);
        EXPECT_EQ(p.y, kGroundY);
    }
}

// The settings loaded at start act out no move: the character rests where it was saved, and a
// pinned display elsewhere takes it there directly.
TEST_F(DisplayMoves, AtStartTheSavedPositionCountsAndNoMoveIsActedOut) {
    struct Case {
        const char* name;
        const char* savedOn;
        double savedX;
        const char* pinned;
        double expectX; // where it stands after the start; -1: anywhere on the pinned display
    };
    const Case cases[] = {
        {"saved on the pinned display", "Second", 2600, "Second", 2600},
        {"saved elsewhere", "Main", 300, "Second", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir d;
        RuntimeSim s{d.path()};
        s.monitors.monitors.push_back(kLayouts[0].others[0]);
        auto repo = s.repository();
        settings::SavedPosition saved;
        saved.displayId = c.savedOn;
        saved.x = c.savedX;
        saved.y = kGroundY;
        ASSERT_TRUE(repo.savePosition(saved).ok());
        s.startStandingAt(900,
                          {{"display", {{"mode", "specific"}, {"specificDisplayId", c.pinned}}}});
        s.runFor(2);
        EXPECT_EQ(s.rt().currentDisplay().id, c.pinned);
        EXPECT_FALSE(s.log.contains("Monitor transition requested"));
        if (c.expectX >= 0) {
            EXPECT_EQ(s.rt().movement().getSnapshot().position.x, c.expectX);
        }
    }
}

// Between a 1x and a 2x display the character comes down on the destination at its scale: every
// window frame sent lies whole on one display (at that display's scale), and it stands on the
// ground of the 2x display at the end.
TEST_F(DisplayMoves, AMoveBetweenScalesNeverStraddlesTheDisplays) {
    start(kLayouts[3], 1500, {});
    sim.windowFrame.calls.clear();
    ASSERT_EQ(rt().getLayout().windowSize, (Size{128, 128}));
    storeSetting({{"display", {{"mode", "specific"}, {"specificDisplayId", "Second"}}}});
    ASSERT_TRUE(sim.runUntil([&] { return on().id == "Second" && !moving(); }, 30));
    sim.runFor(0.5);
    expectStandingOn("Second");
    const std::vector<Monitor>& monitors = sim.monitors.monitors;
    std::optional<Size> size = rt().getLayout().windowSize;
    for (const auto& call : sim.windowFrame.calls) {
        if (call.size) {
            size = call.size;
        }
        ASSERT_TRUE(size);
        const Monitor* holder = nullptr;
        for (const Monitor& m : monitors) {
            if (m.bounds.contains(call.origin)) {
                holder = &m;
            }
        }
        ASSERT_NE(holder, nullptr) << call.origin.x << "," << call.origin.y;
        const Rect drawn{call.origin.x, call.origin.y, size->width * holder->scaleFactor,
                         size->height * holder->scaleFactor};
        EXPECT_LE(drawn.right(), holder->bounds.right() + 1) << holder->name.value_or("");
        EXPECT_LE(drawn.bottom(), holder->bounds.bottom() + 1) << holder->name.value_or("");
    }
    // On the ground of the 2x display: its physical work area ends at 2080.
    const Point physical = sim.windowFrame.calls.back().origin;
    EXPECT_NEAR(physical.y + size->height * 2, 2160 - 80, 1);
}

} // namespace
} // namespace tiko::test
