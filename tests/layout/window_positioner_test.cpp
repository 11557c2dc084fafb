#include "support/page_log_capture.h"
#include "ui/shared/displays/display_info.h"
#include "ui/companion/layout/window_positioner.h"

#include <gtest/gtest.h>

namespace tiko::ui {
namespace {

// Records every request; completes it at once, or holds it until the test says so.
class FakeWindow final : public WindowFrameTarget {
public:
    struct Request {
        std::optional<Size> size;
        Point position;
    };
    void setFrame(std::optional<Size> size, Point position, Done done) override {
        requests.push_back({size, position});
        if (slow) {
            pending.push_back(std::move(done));
        } else {
            done(failing ? Status::failure("window gone") : Status{});
        }
    }
    void completeOne(Status status = {}) {
        ASSERT_FALSE(pending.empty());
        Done done = std::move(pending.front());
        pending.erase(pending.begin());
        done(status);
    }
    std::vector<Request> requests;
    std::vector<Done> pending;
    bool slow = false;
    bool failing = false;
};

WindowFrame frame(double x, double y, double w = 128, double h = 128) {
    return {{x, y}, {w, h}};
}

class PositionerTest : public ::testing::Test {
protected:
    FakeWindow window;
    test::PageLogCapture log;
    WindowPositioner positioner{window, [](Point p) { return p; }, log};
};

TEST_F(PositionerTest, RoundsAndSendsOnlyChangedFrames) {
    positioner.prime(frame(100, 912));
    positioner.apply(frame(100.3, 911.8)); // rounds to the primed frame
    EXPECT_TRUE(window.requests.empty());
    positioner.apply(frame(101, 912));
    positioner.apply(frame(101, 912));
    ASSERT_EQ(window.requests.size(), 1u);
    EXPECT_FALSE(window.requests[0].size); // same size: only the position
    EXPECT_EQ(window.requests[0].position, (Point{101, 912}));
    positioner.apply(frame(101, 796, 240, 244));
    ASSERT_EQ(window.requests.size(), 2u);
    EXPECT_EQ(window.requests[1].size, (Size{240, 244}));
}

TEST_F(PositionerTest, FramesDuringASlowRequestCoalesceIntoTheNewest) {
    positioner.prime(frame(0, 912));
    window.slow = true;
    for (int i = 1; i <= 10; ++i) {
        positioner.apply(frame(i * 10, 912));
    }
    EXPECT_EQ(window.requests.size(), 1u);
    window.completeOne();
    ASSERT_EQ(window.requests.size(), 2u);
    EXPECT_EQ(window.requests[1].position, (Point{100, 912}));
    window.completeOne();
    EXPECT_EQ(positioner.applied(), frame(100, 912));
    EXPECT_FALSE(positioner.inFlight());
}

// The frame in flight is not where the window will end up: going back to the applied frame
// while it is in flight must be sent, or the window stays at the in-flight frame.
TEST_F(PositionerTest, ReturningToTheAppliedFrameWhileAnotherIsInFlightIsSent) {
    positioner.prime(frame(0, 912));
    window.slow = true;
    positioner.apply(frame(50, 912));
    positioner.apply(frame(0, 912));
    window.completeOne();
    ASSERT_EQ(window.requests.size(), 2u);
    EXPECT_EQ(window.requests[1].position, (Point{0, 912}));
    window.completeOne();
    EXPECT_EQ(positioner.applied(), frame(0, 912));

    // Asking again for the frame in flight, with an older one waiting, keeps the newest.
    positioner.apply(frame(10, 912));
    positioner.apply(frame(20, 912));
    positioner.apply(frame(10, 912));
    window.completeOne(); // 10 applied; 10 was the newest wish, so nothing more is sent
    EXPECT_EQ(window.requests.size(), 3u);
    EXPECT_TRUE(window.pending.empty());
    EXPECT_EQ(positioner.applied(), frame(10, 912));
}

TEST_F(PositionerTest, FailuresAreLoggedOncePerRunAndTheNextChangeHeals) {
    positioner.prime(frame(0, 912));
    window.failing = true;
    positioner.apply(frame(10, 912));
    positioner.apply(frame(20, 912));
    EXPECT_EQ(positioner.failures(), 2);
    EXPECT_EQ(log.lines, std::vector<std::string>{
                             "[APP] Failed to apply the companion window frame window gone"});
    // The failed frame was never applied, so asking for it again sends it again.
    window.failing = false;
    positioner.apply(frame(20, 912));
    EXPECT_EQ(window.requests.size(), 3u);
    EXPECT_EQ(positioner.applied(), frame(20, 912));
    EXPECT_EQ(positioner.failures(), 0);
    // The size is sent again after a failed resize.
    window.failing = true;
    positioner.apply(frame(20, 796, 240, 244));
    window.failing = false;
    positioner.apply(frame(20, 790, 240, 244));
    EXPECT_EQ(window.requests.back().size, (Size{240, 244}));
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST(WindowPositioner, PositionIsConvertedToPhysicalThroughTheDisplayItIsOn) {
    const auto displays =
        buildDisplayList({Monitor{"A", {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 1},
                          Monitor{"B", {1920, 0, 3840, 2160}, {1920, 0, 3840, 2080}, 2}},
                         std::nullopt);
    FakeWindow window;
    test::PageLogCapture log;
    WindowPositioner positioner(
        window, [&](Point p) { return logicalToPhysical(displays, p); }, log);
    positioner.apply(frame(1000.4, 912));
    positioner.apply(frame(2100, 912)); // on B, 180 logical px in
    positioner.apply(frame(1900, -30)); // above A: through the nearest display
    ASSERT_EQ(window.requests.size(), 3u);
    EXPECT_EQ(window.requests[0].size, (Size{128, 128})); // nothing applied yet: size first
    EXPECT_EQ(window.requests[0].position, (Point{1000, 912}));
    EXPECT_EQ(window.requests[1].position, (Point{2280, 1824}));
    EXPECT_EQ(window.requests[2].position, (Point{1900, -30}));
}

TEST(WindowPositioner, ALateCompletionAfterTeardownIsIgnored) {
    FakeWindow window;
    window.slow = true;
    test::PageLogCapture log;
    {
        WindowPositioner positioner(window, {}, log);
        positioner.apply(frame(1, 1));
    }
    window.completeOne(Status::failure("late"));
    EXPECT_TRUE(log.lines.empty());
}

} // namespace
} // namespace tiko::ui
