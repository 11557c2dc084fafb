/*
 * Drives ActiveMonitorTracker frame by frame with a made-up cursor and checks when it asks to
 * follow the user to another display. TrackerRig adds up its own time, so no test waits for a real
 * clock. The rule is three unbroken seconds on one other display, and the cases stay just under or
 * over it.
 */
#include "monitor_fixtures.h"
#include "support/frame_step.h"
#include "support/page_log_capture.h"
#include "ui/companion/monitors/active_monitor_tracker.h"

#include <gtest/gtest.h>
#include <optional>

using namespace tiko::ui;
using namespace tiko::test;

namespace {

// A spans x 0 to 1920, B 1920 to 3840 and C 3840 to 5760, which places the points below.
const std::vector<DisplayInfo> kRow = {display("A", {0, 0, 1920, 1080}),
                                       display("B", {1920, 0, 1920, 1080}),
                                       display("C", {3840, 0, 1920, 1080})};
constexpr Point kOnA{100, 100};
constexpr Point kOnB{2000, 100};
constexpr Point kOnC{4000, 100};
constexpr Point kOffAll{-5000, -5000};

struct TrackerRig {
    PageLogCapture log;
    ActiveMonitorTracker tracker{[](Point p) { return displayContaining(kRow, p); }, log};
    double now = 0;

    TrackerRig() { log.verbose = true; }

    // Frames at 60 Hz with the cursor at one place, the character on A; the first move asked for.
    std::optional<std::string> hold(double seconds, std::optional<Point> cursor) {
        // The 1e-9 absorbs rounding in the summed frame times, which could otherwise add a frame.
        for (const double end = now + seconds; now < end - 1e-9;) {
            now += kFrame;
            if (auto move = tracker.update(kFrame, cursor, "A")) {
                return move;
            }
        }
        return std::nullopt;
    }
};

TEST(ActiveMonitorTracker, MovesAfterThreeSecondsOnTheSameOtherDisplay) {
    TrackerRig rig;
    EXPECT_EQ(rig.hold(2.95, kOnB), std::nullopt);
    EXPECT_EQ(rig.hold(0.1, kOnB), "B");
    EXPECT_NEAR(rig.now, 3, kFrame + 1e-9);
    EXPECT_TRUE(rig.log.contains("[DISPLAY] User has moved to \"B\""));
    // Asked once: while the runtime has not moved yet, the count starts over.
    EXPECT_EQ(rig.hold(2.9, kOnB), std::nullopt);
}

TEST(ActiveMonitorTracker, AnythingButTheSameOtherDisplayStartsTheCountOver) {
    struct Leg {
        double seconds;
        std::optional<Point> cursor;
    };
    struct Row {
        const char* name;
        std::vector<Leg> legs;
        std::optional<std::string> move;
    };
    // The interrupted rows add up to 4 s or more away from A, so they would fail if time carried
    // over.
    const Row rows[] = {
        {"staying on its own display", {{10, kOnA}}, std::nullopt},
        {"two seconds there and back", {{2, kOnB}, {5, kOnA}, {2, kOnB}}, std::nullopt},
        {"off every display in between", {{2, kOnB}, {0.5, kOffAll}, {2, kOnB}}, std::nullopt},
        {"cursor unknown in between", {{2, kOnB}, {0.5, std::nullopt}, {2, kOnB}}, std::nullopt},
        {"on to a third display", {{2, kOnB}, {2.9, kOnC}}, std::nullopt},
        {"three seconds on the third", {{2, kOnB}, {3.1, kOnC}}, "C"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TrackerRig rig;
        std::optional<std::string> move;
        for (const Leg& leg : row.legs) {
            // Once a move was asked for, later legs must not overwrite it.
            if (!move) {
                move = rig.hold(leg.seconds, leg.cursor);
            }
        }
        EXPECT_EQ(move, row.move);
    }
}

// Without the reset, 2.5 + 2.9 = 5.4 s would be enough for a move.
TEST(ActiveMonitorTracker, ResetForgetsTheCandidate) {
    TrackerRig rig;
    rig.hold(2.5, kOnB);
    rig.tracker.reset();
    EXPECT_EQ(rig.hold(2.9, kOnB), std::nullopt);
}

} // namespace
