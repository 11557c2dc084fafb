/*
 * Plays drags and drops on a real MovementController and AnimationPlayer joined by DragAndDrop,
 * and checks positions and the order and timing of the clips. frame() advances them in a fixed
 * order and notes in the timeline when the clip changes. The first tests call the drag methods
 * directly; the last one goes through an InteractionController whose callbacks are wired to the
 * same DragAndDrop.
 */
#include "support/manual_clock.h"
#include "support/frame_step.h"
#include "support/manual_timers.h"
#include "support/page_log_capture.h"
#include "ui/companion/motion/drag_and_drop.h"
#include "ui/companion/motion/interaction_controller.h"

#include <gtest/gtest.h>

namespace tiko::ui {
namespace {

using test::kFrame;

AnimationClip clip(std::string name, int frames, bool loop) {
    AnimationClip c{std::move(name), 8, loop, {}};
    for (int i = 0; i < frames; ++i) {
        // Reads c.name because name has been moved from by now.
        c.frames.push_back(c.name + "/" + std::to_string(i) + ".png");
    }
    return c;
}

class NoCursor final : public CursorSource {
public:
    Result<Point> cursorPosition() override { return at; }
    Point at;
};

class AnyWindow final : public ClickThroughTarget {
public:
    Status setClickThrough(bool) override { return {}; }
};

// The character on a 1920 x 1040 work area, with the clips a drop plays.
class DragDropTest : public ::testing::Test {
protected:
    DragDropTest()
        : player(AnimationPlayer::create({clip("idle", 4, true), clip("dragged", 2, true),
                                          clip("fall", 2, true), clip("land", 2, false)},
                                         log)
                     .value()) {}

    // One frame as the runtime runs it: movement, landing check, then the animation.
    void frame() {
        movement.update(kFrame);
        // Runs after the movement so that a landing in this frame is seen at once, and before the
        // player so that the new clip starts in the same frame.
        drop.afterFrame();
        player.update(kFrame);
        const std::string& name = player.currentName();
        // Only a change of clip adds an entry, stamped with the time at which the frame began.
        if (timeline.empty() || timeline.back().first != name) {
            timeline.emplace_back(name, t);
        }
        t += kFrame;
    }
    double startOf(const std::string& name) const {
        for (const auto& [clipName, at] : timeline) {
            if (clipName == name) {
                return at;
            }
        }
        return -1;
    }
    std::vector<std::string> clips() const {
        std::vector<std::string> names;
        for (const auto& entry : timeline) {
            names.push_back(entry.first);
        }
        return names;
    }

    // Declared first because members are built in this order: the player and movement take the
    // log, movement takes bounds, and drop takes both movement and player.
    test::PageLogCapture log;
    // The 128 px box leaves x 0..1792 and puts the ground at 1040 - 128 = 912.
    Boundaries bounds{{0, 0, 1920, 1040}, {128, 128}};
    MovementController movement{bounds, {}, {800, bounds.groundY()}, log};
    AnimationPlayer player;
    DragAndDrop drop{movement, player};
    std::vector<std::pair<std::string, double>> timeline;
    double t = 0;
};

TEST_F(DragDropTest, ReleasedHighItFallsForHalfASecondThenLandsAndIdles) {
    drop.dragStarted();
    EXPECT_EQ(player.currentName(), "dragged");
    drop.draggedTo({800, bounds.groundY() - 300});
    for (int i = 0; i < 10; ++i) {
        frame(); // held: nothing falls
    }
    EXPECT_EQ(movement.getSnapshot().position.y, bounds.groundY() - 300);
    // Forgets the held phase so that the times below count from the release.
    timeline.clear();
    t = 0;

    drop.dragEnded();
    EXPECT_EQ(player.currentName(), "fall");
    EXPECT_TRUE(drop.falling());
    while (t < 2) {
        frame();
    }
    EXPECT_EQ(clips(), (std::vector<std::string>{"fall", "land", "idle"}));
    EXPECT_NEAR(startOf("land"), 0.5, 2 * kFrame);
    // Land has two frames at 8 per second, which makes 0.25 s.
    EXPECT_NEAR(startOf("idle") - startOf("land"), 0.25, 2 * kFrame);
    EXPECT_EQ(movement.getSnapshot().position.y, bounds.groundY());
    EXPECT_FALSE(drop.falling());
}

TEST_F(DragDropTest, ReleasedOnTheGroundItLandsWithoutFalling) {
    drop.dragStarted();
    drop.draggedTo({300, bounds.groundY()});
    drop.dragEnded();
    // Landing starts inside dragEnded() itself; no frame has run yet.
    EXPECT_EQ(player.currentName(), "land");
    EXPECT_FALSE(drop.falling());
    while (t < 1) {
        frame();
    }
    EXPECT_EQ(clips(), (std::vector<std::string>{"land", "idle"}));
    EXPECT_EQ(movement.getSnapshot().mode, MovementMode::Idle);
}

TEST_F(DragDropTest, DraggingStopsAtTheWorkAreaEdges) {
    drop.dragStarted();
    struct Case {
        Point to;
        Point at;
    };
    for (const Case c : {Case{{2500, 500}, {1792, 500}}, Case{{-300, -50}, {0, 0}},
                         Case{{600, 5000}, {600, 912}}}) {
        drop.draggedTo(c.to);
        EXPECT_EQ(movement.getSnapshot().position, c.at);
        EXPECT_EQ(movement.getSnapshot().mode, MovementMode::Held);
    }
}

TEST_F(DragDropTest, ALandingDuringAMonitorTransitionIsLeftToTheTransition) {
    drop.dragStarted();
    drop.draggedTo({800, 500});
    drop.dragEnded();
    // Moves without calling afterFrame(), so the drop still counts as falling when the flagged
    // call below first sees the ground.
    while (!movement.getSnapshot().grounded) {
        movement.update(kFrame);
    }
    // With the flag set the fall is ended but no land clip starts, which leaves the choice of clip
    // to the transition.
    drop.afterFrame(true);
    EXPECT_FALSE(drop.falling());
    EXPECT_EQ(player.currentName(), "fall");
}

// Pointer to pixels: press on the hitbox, pull 300 px up, let go; no click follows.
TEST_F(DragDropTest, ThePointerDragsTheCharacterUpAndItDropsBack) {
    ManualTimers timers;
    ManualClock clock;
    NoCursor cursor;
    AnyWindow window;
    std::vector<std::string> reactions;
    InteractionEvents events;
    events.onDragStart = [&] { drop.dragStarted(); };
    events.onDrag = [&](Point p) { drop.draggedTo(p); };
    events.onDragEnd = [&] { drop.dragEnded(); };
    events.onClick = [&] { reactions.push_back("click"); };
    InteractionController pointer(InteractionHost{cursor, [](Point p) { return p; },
                                                  [&] {
                                                      const Point p =
                                                          movement.getSnapshot().position;
                                                      // The hitbox follows the character: at (800, 912) it
                                                      // covers x 832..896 and y 928..1040, so the grab at
                                                      // (864, 972) is inside.
                                                      return Rect{p.x + 32, p.y + 16, 64, 112};
                                                  },
                                                  window, timers, clock, log},
                                  {}, events);
    pointer.start();

    const Point grab{864, bounds.groundY() + 60};
    cursor.at = grab;
    timers.advanceTo(0);
    pointer.handlePointerDown(0, grab, movement.getSnapshot().position);
    for (int ms = 16; ms <= 320; ms += 16) {
        cursor.at = {grab.x, grab.y - 300.0 * ms / 320};
        // The timers go first so that the drag poll passes on the new cursor position before the
        // frame uses it.
        timers.advanceTo(ms);
        frame();
    }
    // The grab offset is (64, 60), so a cursor at (864, 672) puts the character at (800, 612).
    EXPECT_EQ(movement.getSnapshot().position, (Point{800, bounds.groundY() - 300}));
    pointer.handlePointerUp(true);
    // Long enough for a pending single click to fire, if the release had left one.
    timers.advanceTo(1000);
    while (t < 2) {
        frame();
    }
    EXPECT_EQ(clips(), (std::vector<std::string>{"dragged", "fall", "land", "idle"}));
    EXPECT_TRUE(reactions.empty());
    EXPECT_EQ(movement.getSnapshot().position, (Point{800, bounds.groundY()}));
}

} // namespace
} // namespace tiko::ui
