/*
 * Plays pointer input against an InteractionController on hand-advanced timers and checks which
 * gestures come out, when, and how often it polls. A test places the fake cursor in logical points
 * and advances time; the controller's polls read it in physical points, the host halves them, and
 * the result is weighed against the fixture's hitbox. Events come back as "name@ms" strings in
 * seen, click-through requests in window.calls and poll times in cursor.readTimes. Controllers
 * made by one test share all of these.
 */
#include "support/manual_timers.h"
#include "support/page_log_capture.h"
#include "ui/companion/motion/interaction_controller.h"
#include "ui/companion/motion/press_tracker.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace tiko::ui {
namespace {

// The timers' own time, so that click times and timer deadlines agree exactly.
class TimersClock final : public Clock {
public:
    explicit TimersClock(const ManualTimers& timers)
        : timers_(timers) {}
    std::int64_t nowMs() const override { return timers_.nowMs(); }

private:
    const ManualTimers& timers_;
};

// The host's cursor at scale 2: physical points are twice the logical ones.
class FakeCursor final : public CursorSource {
public:
    Result<Point> cursorPosition() override {
        ++reads;
        // Reads are counted and timed before the failure check, so failed polls show up too;
        // timers must be set by now, which the fixture's constructor does.
        readTimes.push_back(timers->nowMs());
        if (failing) {
            return Result<Point>::failure("no pointer");
        }
        return Point{logical.x * 2, logical.y * 2};
    }
    Point logical{1500, 100};
    bool failing = false;
    int reads = 0;
    std::vector<std::int64_t> readTimes;
    const ManualTimers* timers = nullptr;
};

class FakeWindow final : public ClickThroughTarget {
public:
    Status setClickThrough(bool passThrough) override {
        calls.push_back(passThrough);
        return failing ? Status::failure("denied") : Status{};
    }
    std::vector<bool> calls;
    bool failing = false;
};

// A character whose hitbox is 100..200 x 900..1000 on the desktop.
class GestureTest : public ::testing::Test {
protected:
    GestureTest() { cursor.timers = &timers; }

    // The host and the events capture the fixture, so a controller must not outlive it. The hitbox
    // is fetched through a callback, which lets a test change it while the controller runs.
    InteractionController make(InteractionConfig config = {}) {
        return InteractionController(InteractionHost{cursor,
                                                     [](Point p) {
                                                         return Point{p.x / 2, p.y / 2};
                                                     },
                                                     [this] { return hitbox; }, window, timers,
                                                     clock, log},
                                     config, events());
    }

    InteractionEvents events() {
        InteractionEvents e;
        e.onClick = [this] { record("click"); };
        e.onDoubleClick = [this] { record("double"); };
        e.onRightClick = [this] { record("right"); };
        e.onDragStart = [this] { record("drag-start"); };
        e.onDrag = [this](Point p) { drags.push_back(p); };
        e.onDragEnd = [this] { record("drag-end"); };
        e.onProximityChange = [this](bool near, std::optional<Point>) {
            proximity.push_back(near);
        };
        e.onCursorMoved = [this](Point) { ++cursorMoves; };
        e.onHoverLinger = [this] { record("hover"); };
        e.onPet = [this] { record("pet"); };
        e.onPokeBurst = [this] { record("poke"); };
        return e;
    }
    void record(const std::string& what) {
        seen.push_back(what + "@" + std::to_string(timers.nowMs()));
    }
    void advanceTo(std::int64_t ms) { timers.advanceTo(ms); }
    void step(std::int64_t ms) { timers.advanceTo(timers.nowMs() + ms); }

    ManualTimers timers;
    TimersClock clock{timers};
    FakeCursor cursor;
    FakeWindow window;
    test::PageLogCapture log;
    Rect hitbox{100, 900, 100, 100};
    std::vector<std::string> seen;
    std::vector<Point> drags;
    std::vector<bool> proximity;
    int cursorMoves = 0;
};

TEST(PressTracker, FourPixelsOfWobbleIsStillAClick) {
    struct Case {
        Point to;
        bool moved;
    };
    // The limit holds for each axis by itself: -4, 4 is about 5.7 px away in a straight line and
    // still no drag, while -4.5 on x alone is one.
    for (const Case c : {Case{{4, 0}, false}, Case{{-4, 4}, false}, Case{{0, -4}, false},
                         Case{{5, 0}, true}, Case{{0, 5}, true}, Case{{-4.5, 0}, true}}) {
        PressTracker press;
        press.down({500, 500});
        press.move({500 + c.to.x, 500 + c.to.y});
        press.move({500, 500}); // coming back does not undo a drag
        EXPECT_EQ(press.moved(), c.moved) << c.to.x << "," << c.to.y;
    }
}

TEST_F(GestureTest, ClickTimingsGiveClicksDoubleClicksAndPokeBursts) {
    struct Case {
        const char* label;
        std::vector<std::int64_t> clicks;
        std::vector<std::string> expected;
    };
    // A click waits 300 ms for a second one, so 0 and 350 give two clicks, each 300 ms late. A
    // third click within 1.8 s of the first becomes a poke in place of its own click: after 0,
    // 1000, 1700 no click@2000 follows. With 0, 1000, 2000 the third comes 2 s after the first and
    // stays a click.
    const std::vector<Case> cases{
        {"one click waits out the double-click time", {0}, {"click@300"}},
        {"two within 300 ms", {0, 250}, {"double@250"}},
        {"two 350 ms apart", {0, 350}, {"click@300", "click@650"}},
        {"a third within 1.8 s of the first", {0, 250, 600}, {"double@250", "poke@600"}},
        {"three slow clicks inside 1.8 s",
         {0, 1000, 1700},
         {"click@300", "click@1300", "poke@1700"}},
        {"three clicks spread over more than 1.8 s",
         {0, 1000, 2000},
         {"click@300", "click@1300", "click@2300"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        seen.clear();
        // Starting 10 s past the previous case keeps its clicks outside the 300 ms and 1.8 s
        // windows; the expected times are shifted by the same base.
        const std::int64_t base = timers.nowMs() + 10000;
        auto controller = make();
        for (const std::int64_t at : c.clicks) {
            advanceTo(base + at);
            controller.handlePointerDown(0, {150, 950}, {100, 900});
            controller.handlePointerUp(false);
        }
        advanceTo(base + 5000);
        std::vector<std::string> expected;
        for (const auto& e : c.expected) {
            const auto at = e.find('@');
            expected.push_back(e.substr(0, at) + "@" +
                               std::to_string(base + std::stoll(e.substr(at + 1))));
        }
        // A press reports drag-start at once, before it is known to be a click, so the drag events
        // are dropped before comparing.
        std::vector<std::string> gestures;
        for (const auto& s : seen) {
            if (s.rfind("drag", 0) != 0) {
                gestures.push_back(s);
            }
        }
        EXPECT_EQ(gestures, expected);
    }
}

TEST_F(GestureTest, ADragIsNotAClick) {
    auto controller = make();
    controller.start();
    advanceTo(0);
    // The press is 50, 50 inside the origin 100, 900, so a cursor at 160, 650 must place the
    // character at 110, 600.
    controller.handlePointerDown(0, {150, 950}, {100, 900});
    EXPECT_TRUE(controller.isDragging());
    EXPECT_EQ(controller.trackerMode(), CursorMode::Drag);
    cursor.logical = {160, 650};
    step(16);
    EXPECT_EQ(drags.back(), (Point{110, 600})); // the grab offset is kept
    controller.handlePointerUp(true);
    advanceTo(2000);
    EXPECT_EQ(seen, (std::vector<std::string>{"drag-start@0", "drag-end@16"}));
    EXPECT_FALSE(controller.isDragging());
}

TEST_F(GestureTest, HoveringSwitchesClickThroughOnceAndLingersAfterOneAndAHalfSeconds) {
    auto controller = make();
    controller.start();
    advanceTo(0);
    EXPECT_EQ(window.calls, std::vector<bool>{true});
    cursor.logical = {150, 950};
    // Far polls are 120 ms apart, so the cursor is first seen over the hitbox at 120, and 1500 ms
    // later gives hover@1620.
    step(120);
    for (int i = 0; i < 50; ++i) {
        step(33);
    }
    EXPECT_EQ(window.calls, (std::vector<bool>{true, false}));
    EXPECT_EQ(seen, std::vector<std::string>{"hover@1620"});

    // Leaving before the time is up: no linger.
    cursor.logical = {600, 950};
    step(33);
    cursor.logical = {150, 950};
    step(120);
    cursor.logical = {600, 950};
    // The next poll finds the cursor gone, long before 1500 ms of resting; the 4 s that follow
    // leave time for a stale linger timer to fire.
    advanceTo(timers.nowMs() + 1000);
    advanceTo(timers.nowMs() + 3000);
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(window.calls, (std::vector<bool>{true, false, true, false, true}));
}

TEST_F(GestureTest, PettingIsThreeQuickReversalsOverTheHitbox) {
    struct Case {
        const char* label;
        std::vector<double> xs; // one point per 33 ms poll
        bool pets;
    };
    // 120, 180, 120, 180, 120 turns at the second, third and fourth points, three reversals;
    // without the last point there are two. The jitter turns four times, but in steps of 2 px.
    const std::vector<Case> cases{
        {"quick strokes", {120, 180, 120, 180, 120}, true},
        {"tiny jitter below 3 px does not count", {150, 152, 150, 152, 150, 152}, false},
        {"two reversals only", {120, 180, 120, 180}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        seen.clear();
        auto controller = make();
        controller.start();
        for (const double x : c.xs) {
            cursor.logical = {x, 950};
            step(33);
        }
        bool petted = false;
        for (const auto& s : seen) {
            petted = petted || s.rfind("pet@", 0) == 0;
        }
        EXPECT_EQ(petted, c.pets);
        // The next case runs on the same timers and cursor, so this controller must stop polling
        // and recording first.
        controller.stop();
    }
    // Reversals more than 1.8 s apart never add up.
    seen.clear();
    auto controller = make();
    controller.start();
    // Neighbouring turns are 1 s apart, so three of them span 2 s, just over the limit.
    for (const double x : {120.0, 180.0, 120.0, 180.0, 120.0, 180.0}) {
        cursor.logical = {x, 950};
        step(1000);
    }
    EXPECT_TRUE(std::none_of(seen.begin(), seen.end(),
                             [](const std::string& s) { return s.rfind("pet@", 0) == 0; }));
}

TEST_F(GestureTest, PollingFollowsTheDistanceToTheHitbox) {
    auto controller = make();
    controller.start();
    struct Case {
        const char* label;
        Point at;
        std::int64_t interval;
    };
    const std::vector<Case> cases{
        {"far", {700, 950}, 120},
        {"resting 200 px away", {400, 950}, 33},
        {"over it", {150, 950}, 33},
        {"far again", {150, 300}, 120},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        cursor.logical = c.at;
        // 200 ms covers one far poll of 120 ms, so the mode has changed before the read times are
        // cleared.
        step(200); // settle into the mode
        cursor.readTimes.clear();
        step(1000);
        ASSERT_GE(cursor.readTimes.size(), 2u);
        EXPECT_EQ(cursor.readTimes[1] - cursor.readTimes[0], c.interval);
    }
    // While near, every point turns the character toward the cursor; far raises it once.
    proximity.clear();
    cursor.logical = {400, 950};
    step(500);
    EXPECT_GE(proximity.size(), 10u);
    EXPECT_TRUE(std::all_of(proximity.begin(), proximity.end(), [](bool b) { return b; }));
}

TEST_F(GestureTest, ACharacterOutOfSightIsNothingToPointAt) {
    auto controller = make();
    controller.start();
    cursor.logical = {150, 950};
    step(200);
    ASSERT_EQ(window.calls.back(), false);
    ASSERT_EQ(controller.trackerMode(), CursorMode::Near);

    // Hidden at an edge: its hitbox is empty, at the desktop's corner.
    hitbox = Rect{};
    proximity.clear();
    // The first point lies where the hitbox was, the second on the empty one's corner and the
    // third 50 px from it, closer than the 200 px that otherwise counts as near.
    for (const Point at : {Point{150, 950}, Point{0, 0}, Point{40, 30}}) {
        cursor.logical = at;
        step(300);
        EXPECT_EQ(window.calls.back(), true) << at.x << "," << at.y;
        EXPECT_EQ(controller.trackerMode(), CursorMode::Far) << at.x << "," << at.y;
    }
    EXPECT_EQ(proximity, std::vector<bool>{false});
    cursor.readTimes.clear();
    step(1000);
    ASSERT_GE(cursor.readTimes.size(), 2u);
    EXPECT_EQ(cursor.readTimes[1] - cursor.readTimes[0], 120);
    EXPECT_GT(cursorMoves, 10); // the idle monitor still sees the pointer
}

TEST_F(GestureTest, WithMouseReactionsOffClicksPassThroughAndNothingDrags) {
    InteractionConfig config;
    config.enabled = false;
    config.reactToClick = false;
    config.reactToDoubleClick = false;
    auto controller = make(config);
    controller.start();
    cursor.logical = {150, 950};
    step(500);
    controller.handlePointerDown(0, {150, 950}, {100, 900});
    controller.handlePointerUp(false);
    controller.handlePointerDown(2, {150, 950}, {100, 900});
    step(2000);
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(controller.isDragging());
    EXPECT_EQ(window.calls, std::vector<bool>{true});
    // The cursor rests at one spot for the whole 2500 ms, so the count comes from the polls, about
    // 20 at 120 ms each, and not from movement.
    EXPECT_GT(cursorMoves, 10); // the idle monitor still sees the pointer

    // Turning reactions off while over the character lets clicks through again.
    auto enabled = make();
    enabled.start();
    step(200);
    ASSERT_EQ(window.calls.back(), false);
    // No time passes between this call and the checks, so setConfig itself must restore
    // click-through and the far mode instead of leaving it to the next poll.
    enabled.setConfig(config);
    EXPECT_EQ(window.calls.back(), true);
    EXPECT_EQ(enabled.trackerMode(), CursorMode::Far);
}

TEST_F(GestureTest, CursorAndWindowFailuresAreLoggedOncePerRun) {
    auto controller = make();
    cursor.failing = true;
    controller.start();
    step(1000);
    EXPECT_GT(cursor.reads, 5);
    cursor.failing = false;
    // Longer than the 120 ms between polls, so at least one read succeeds and ends the first run
    // of failures; the next run is logged anew, which makes two lines.
    step(200);
    cursor.failing = true;
    step(1000);
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(),
                         "[MOVE] Could not read the cursor position no pointer"),
              2);

    window.failing = true;
    cursor.failing = false;
    cursor.logical = {150, 950};
    step(200);
    EXPECT_TRUE(log.contains("[MOVE] Failed to toggle click-through denied"));
    // A right click is reported on the press, without a release, and the refused click-through
    // switch does not hold it back.
    controller.handlePointerDown(2, {150, 950}, {100, 900});
    EXPECT_EQ(seen.back(), "right@" + std::to_string(timers.nowMs()));
}

} // namespace
} // namespace tiko::ui
