/*
 * Checks two timing parts apart from the full runtime: the loop that hands frame steps to its
 * listeners, and the store that saves the resting position. The loop tests run pending frames by
 * hand on a manual clock and look at the step lengths and at what the loop requests next. The
 * store tests record positions as a frame loop would and count the writes once manual timers have
 * run. In both, time moves only when the test advances it.
 */
#include "runtime_sim.h"
#include "support/manual_clock.h"
#include "support/manual_timers.h"

#include <stdexcept>

namespace tiko::test {
namespace {

// The shortest frame is 0.9 / fps, a little under the nominal interval: 60 gives 0.015 s. Rates
// below 1 are treated as 1, and from 240 up there is no cap.
TEST(TickLoop, RateCapTable) {
    struct Case {
        double fps;
        double minFrame;
    };
    for (const Case c : {Case{0, 0.9}, Case{1, 0.9}, Case{60, 0.015}, Case{144, 0.00625},
                         Case{239, 0.9 / 239}, Case{240, 0}, Case{1000, 0}}) {
        FakeFrames frames;
        ManualClock clock;
        PageLogCapture log;
        TickLoop loop(frames, clock, log);
        loop.setMaxFps(c.fps);
        EXPECT_DOUBLE_EQ(loop.minFrameSeconds(), c.minFrame) << c.fps;
    }
}

class TickLoopTest : public ::testing::Test {
protected:
    // Runs the pending frame after the given time, whatever delay the loop asked for. The callback
    // is moved out and the slot cleared first, because the loop requests its next frame from
    // inside the call; clearing afterwards would lose that request.
    void frameAfter(std::int64_t ms) {
        clock.advance(ms);
        ASSERT_TRUE(frames.pending);
        auto f = std::move(frames.pending);
        frames.pending = nullptr;
        f();
    }
    FakeFrames frames;
    ManualClock clock{1000};
    PageLogCapture log;
    TickLoop loop{frames, clock, log};
    std::vector<double> steps;
};

TEST_F(TickLoopTest, StepsAreCappedAccumulatedAndStallsReported) {
    // Without a listener the loop requests no frames. Removing the last one at the end of the test
    // stops it again.
    EXPECT_FALSE(frames.pending);
    const auto id = loop.subscribe([&](double s) { steps.push_back(s); });
    loop.setMaxFps(30); // 0.03 s at least
    frameAfter(16);
    EXPECT_TRUE(steps.empty());
    // The first 16 ms were below the 30 ms minimum, so no step was given, but the time is kept: 16
    // + 17 = 33 ms arrive as one step.
    frameAfter(17);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_NEAR(steps[0], 0.033, 1e-9);
    // A gap of 500 ms is cut to a 0.1 s step without a report. The 1234 ms gap is cut the same way
    // but is logged as a stall.
    frameAfter(500);
    EXPECT_NEAR(steps.back(), 0.1, 1e-9);
    EXPECT_FALSE(log.contains("stalled"));
    frameAfter(1234);
    EXPECT_NEAR(steps.back(), 0.1, 1e-9);
    EXPECT_TRUE(log.contains("[APP] Animation loop stalled for 1234ms; the webview is probably "
                             "being throttled because the overlay is off-screen"));
    loop.unsubscribe(id);
    EXPECT_FALSE(frames.pending);
    EXPECT_FALSE(loop.running());
}

TEST_F(TickLoopTest, PausingStopsAndResumingStartsWithAFreshTimestamp) {
    loop.subscribe([&](double s) { steps.push_back(s); });
    frameAfter(16);
    loop.setPaused(true);
    EXPECT_FALSE(frames.pending);
    // This minute passes while paused. The step after resuming must be the 16 ms since then,
    // neither a capped step nor a reported stall.
    clock.advance(60'000);
    loop.setPaused(false);
    frameAfter(16);
    EXPECT_NEAR(steps.back(), 0.016, 1e-9);
    EXPECT_FALSE(log.contains("stalled"));
}

TEST_F(TickLoopTest, AThrowingListenerIsLoggedAndTheOthersStillRun) {
    loop.subscribe([](double) { throw std::runtime_error("boom"); });
    loop.subscribe([&](double s) { steps.push_back(s); });
    frameAfter(16);
    // The second frame shows that the exception neither removed the other listener nor ended the
    // loop.
    frameAfter(16);
    EXPECT_EQ(steps.size(), 2u);
    EXPECT_TRUE(log.contains("[APP] Tick listener threw Error: boom"));
    EXPECT_TRUE(frames.pending);
}

TEST_F(TickLoopTest, ARestWaitsOutItsTimeAndTheStepCoversItUnlessWokenOrOutvoted) {
    // Captured by reference, so changing it later alters what the same listener asks for on its
    // next call.
    double wish = 0.2;
    loop.subscribe([&](double s) {
        steps.push_back(s);
        loop.restFor(wish);
    });
    frameAfter(16);
    EXPECT_DOUBLE_EQ(frames.notBefore, 0.2);
    EXPECT_TRUE(loop.resting());
    // The whole rest is one step, beyond the usual 0.1 s cap.
    frameAfter(205);
    EXPECT_NEAR(steps.back(), 0.205, 1e-9);
    // Rests are capped; time beyond rest + 0.1 s is dropped as a stall would be.
    wish = 5;
    // This frame makes the listener ask for 5 s, and the request must come out as the maximum. The
    // 600 ms that follow exceed that rest plus the 0.1 s step cap, so the surplus is dropped.
    frameAfter(16);
    EXPECT_DOUBLE_EQ(frames.notBefore, TickLoop::kMaxRestSeconds);
    frameAfter(600);
    EXPECT_NEAR(steps.back(), TickLoop::kMaxRestSeconds + TickLoop::kMaxStepSeconds, 1e-9);

    // Woken in the middle of a rest: the next refresh brings a frame.
    EXPECT_TRUE(loop.resting());
    // Waking replaces the delayed request with an immediate one, so the count rises by one. The
    // second wake finds no rest and must not request again.
    const int before = frames.requests;
    loop.wake();
    EXPECT_EQ(frames.requests, before + 1);
    EXPECT_DOUBLE_EQ(frames.notBefore, 0);
    EXPECT_FALSE(loop.resting());
    loop.wake(); // nothing to cut short
    EXPECT_EQ(frames.requests, before + 1);
    // The step still covers the part of the rest that passed before the wake.
    frameAfter(200);
    EXPECT_NEAR(steps.back(), 0.2, 1e-9);

    // A listener that does not ask for a rest keeps the frames coming.
    loop.subscribe([](double) {});
    // The first listener still wishes to rest, but the new one does not, and a rest needs the
    // agreement of both.
    frameAfter(16);
    EXPECT_DOUBLE_EQ(frames.notBefore, 0);
    EXPECT_FALSE(loop.resting());
}

class PositionStoreTest : public ::testing::Test {
protected:
    ManualTimers timers;
    PageLogCapture log;
    std::vector<settings::SavedPosition> writes;
    bool failing = false;
    // Declared last because it holds references to the timers and log and its callback uses the
    // other members: they are built before it and destroyed after it. The failing flag is read at
    // each write, so a test can change it midway.
    PositionStore store{[this](const settings::SavedPosition& p) {
                            if (failing) {
                                return Status::failure("disk full");
                            }
                            writes.push_back(p);
                            return Status{};
                        },
                        timers, log};
    // Records the spot on every 16 ms frame for `ms`.
    void stand(Point p, std::int64_t ms, const std::string& display = "Main") {
        // Time moves in whole 16 ms frames, so a stay may run slightly over: 3900 ms becomes 3904.
        const std::int64_t end = timers.nowMs() + ms;
        while (timers.nowMs() < end) {
            store.record(display, p);
            timers.advanceTo(timers.nowMs() + 16);
        }
    }
};

TEST_F(PositionStoreTest, OneWritePerSpotFourSecondsAfterItLastChanged) {
    stand({100.4, 900}, 3900);
    EXPECT_TRUE(writes.empty());
    stand({100.4, 900}, 200);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].x, 100); // whole pixels
    // 100.4 was rounded to 100 before being stored, so this is the same spot and half a minute
    // there causes no second write.
    stand({100, 900}, 30'000);
    EXPECT_EQ(writes.size(), 1u);
    stand({400, 900}, 2000);
    stand({500, 900}, 3000); // moved on before the timer ran out: the clock starts again
    EXPECT_EQ(writes.size(), 1u);
    // The spot at 500 had only stood for 3 s. These 2 s take it past four, and 400 is never
    // written.
    stand({500, 900}, 2000);
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[1].x, 500);
}

TEST_F(PositionStoreTest, BackAtTheWrittenSpotBeforeTheTimerWritesNothing) {
    stand({100, 900}, 4100);
    stand({300, 900}, 1000);
    // Returning to the saved spot cancels the waiting write for 300, leaving nothing to save.
    stand({100, 900}, 10'000);
    EXPECT_EQ(writes.size(), 1u);
    EXPECT_EQ(store.waiting(), std::nullopt);
}

TEST_F(PositionStoreTest, AFailedWriteIsLoggedAndTriedAgainWhileStandingThere) {
    failing = true;
    stand({100, 900}, 4100);
    EXPECT_TRUE(log.contains("[APP] Failed to save the companion position Error: disk full"));
    // A failed write stays waiting and does not count as saved; otherwise standing on the same
    // spot would not bring another attempt.
    EXPECT_TRUE(store.waiting().has_value());
    failing = false;
    stand({100, 900}, 4100);
    EXPECT_EQ(writes.size(), 1u);
}

TEST_F(PositionStoreTest, FlushWritesAtOnceAndDisposeDrops) {
    store.record("Main", {10, 20});
    store.flush();
    ASSERT_EQ(writes.size(), 1u);
    store.record("Main", {30, 20});
    // The position at 30 is still waiting here. Disposing discards it along with its timer, so
    // running well past the four seconds adds no write.
    store.dispose();
    timers.advanceTo(10'000);
    EXPECT_EQ(writes.size(), 1u);
    EXPECT_EQ(timers.pending(), 0u);
}

} // namespace
} // namespace tiko::test
