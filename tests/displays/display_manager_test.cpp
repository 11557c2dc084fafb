/*
 * Exercises DisplayManager on a fake monitor source, and DisplayWatcher on top of it with
 * hand-driven timers. A test edits the source, calls refresh() or advances the clock, and checks
 * the returned change flag, the notifications, the stored list and the log. The stored layout
 * changes only through a refresh, so an edit to the source stays invisible until then.
 */
#include "support/manual_timers.h"
#include "support/page_log_capture.h"
#include "ui/shared/displays/display_manager.h"
#include "ui/shared/displays/display_watcher.h"

#include <gtest/gtest.h>

namespace tiko::ui {
namespace {

Monitor monitor(std::string name, Rect bounds, double scale = 1) {
    return Monitor{std::move(name), bounds, bounds, scale};
}

// A source the tests edit in place. reads counts list queries, including failing ones, because it
// goes up before failure is checked. Asking for the primary is not counted and does not fail.
class FakeMonitors final : public MonitorSource {
public:
    Result<std::vector<Monitor>> availableMonitors() override {
        ++reads;
        if (failure) {
            return Result<std::vector<Monitor>>::failure(*failure);
        }
        return monitors;
    }
    Result<std::optional<Monitor>> primaryMonitor() override { return primary; }

    std::vector<Monitor> monitors;
    std::optional<Monitor> primary;
    std::optional<std::string> failure;
    int reads = 0;
};

// source and log are declared before displays because the manager is built from them and is
// destroyed first. primary is a copy of the first monitor, so clearing the list later leaves it
// available for the fallback.
class DisplayManagerTest : public ::testing::Test {
protected:
    DisplayManagerTest() {
        source.monitors = {monitor("A", {0, 0, 1920, 1080}), monitor("B", {1920, 0, 2560, 1440})};
        source.primary = source.monitors[0];
    }
    FakeMonitors source;
    test::PageLogCapture log;
    DisplayManager displays{source, log};
};

TEST_F(DisplayManagerTest, ReportsAChangeOnlyWhenTheLayoutChanges) {
    int notified = 0;
    displays.subscribe([&](const std::vector<DisplayInfo>&) { ++notified; });
    EXPECT_TRUE(displays.refresh().value());
    EXPECT_FALSE(displays.refresh().value());
    EXPECT_EQ(notified, 1);

    struct Edit {
        const char* label;
        std::function<void(FakeMonitors&)> apply;
    };
    // The edits build on one another, each starting from the layout the previous one left. The
    // removal has to come last, since the others change monitors[1].
    const std::vector<Edit> edits{
        {"moved", [](FakeMonitors& s) { s.monitors[1].bounds.x = 2000; }},
        {"work area", [](FakeMonitors& s) { s.monitors[1].workArea.height = 1400; }},
        {"scale", [](FakeMonitors& s) { s.monitors[1].scaleFactor = 1.25; }},
        {"renamed", [](FakeMonitors& s) { s.monitors[1].name = "C"; }},
        {"removed", [](FakeMonitors& s) { s.monitors.pop_back(); }},
    };
    for (const auto& edit : edits) {
        SCOPED_TRACE(edit.label);
        edit.apply(source);
        const int before = notified;
        EXPECT_TRUE(displays.refresh().value());
        EXPECT_EQ(notified, before + 1);
        // A second refresh without an edit must report nothing, which shows that the new layout
        // was stored and not merely announced.
        EXPECT_FALSE(displays.refresh().value());
    }
}

TEST_F(DisplayManagerTest, EmptyListsKeepTheLayoutTwiceThenFallBackToThePrimary) {
    ASSERT_TRUE(displays.refresh().value());
    source.monitors.clear();
    // Empty lists one and two are treated as a passing glitch: no change is reported and both
    // displays stay.
    EXPECT_FALSE(displays.refresh().value());
    EXPECT_FALSE(displays.refresh().value());
    EXPECT_EQ(displays.all().size(), 2u);
    EXPECT_EQ(log.lines.back(), "[DISPLAY] OS reported no monitors; keeping the previous layout");

    // The third empty list in a row switches to the primary alone. Going from two displays to one
    // is a real change, so the result is true.
    EXPECT_TRUE(displays.refresh().value());
    ASSERT_EQ(displays.all().size(), 1u);
    EXPECT_EQ(displays.all()[0].id, "A");
    EXPECT_TRUE(displays.all()[0].isPrimary);
    EXPECT_EQ(log.lines.back(),
              "[DISPLAY] OS listed no monitors 3 times; falling back to the primary one");

    // A non-empty list resets the count: the next empty list is tolerated again.
    source.monitors = {monitor("A", {0, 0, 1920, 1080})};
    displays.refresh();
    source.monitors.clear();
    // Removes the earlier lines, which include the same message, so the check below can only match
    // a new one.
    log.lines.clear();
    EXPECT_FALSE(displays.refresh().value());
    EXPECT_TRUE(log.contains("keeping the previous layout"));
}

TEST_F(DisplayManagerTest, WithoutAPrimaryEmptyListsNeverReplaceTheLayout) {
    ASSERT_TRUE(displays.refresh().value());
    source.monitors.clear();
    source.primary.reset();
    // Five rounds go well past the limit of three, so the fallback is due but has no monitor to
    // use.
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(displays.refresh().value());
    }
    EXPECT_EQ(displays.all().size(), 2u);
}

TEST_F(DisplayManagerTest, LookupsAndPrimary) {
    // Null because nothing has been read yet; building the manager does not query the source.
    EXPECT_EQ(displays.primary(), nullptr);
    displays.refresh();
    EXPECT_EQ(displays.primary()->id, "A");
    EXPECT_EQ(displays.byId("B")->bounds.x, 1920);
    EXPECT_EQ(displays.byId("missing"), nullptr);
    EXPECT_EQ(displays.displayContaining({1920, 5})->id, "B");
    EXPECT_EQ(displays.displayContaining({1919.5, 1079.5})->id, "A");
    EXPECT_EQ(displays.displayContaining({100, 1200}), nullptr);
    // The point is 120 below A's bottom edge at 1080 but 1820 left of B, so A is nearer.
    EXPECT_EQ(displays.nearestDisplay({100, 1200})->id, "A");

    // No primary reported: the first display stands in.
    source.primary.reset();
    displays.refresh();
    EXPECT_EQ(displays.primary()->id, "A");
}

TEST_F(DisplayManagerTest, AFailedQueryIsAnErrorAndKeepsTheList) {
    displays.refresh();
    source.failure = "screen query failed";
    const auto result = displays.refresh();
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), "screen query failed");
    EXPECT_EQ(displays.all().size(), 2u);
}

TEST_F(DisplayManagerTest, WatcherRefreshesEveryThreeSecondsAndReportsChanges) {
    ManualTimers timers;
    std::vector<std::size_t> changes;
    DisplayWatcher watcher(displays, timers, log, [&](const std::vector<DisplayInfo>& all) {
        changes.push_back(all.size());
    });
    watcher.start();
    // start() does not read at once; the first read comes with the first tick at 3000 ms.
    timers.advanceTo(2999);
    EXPECT_EQ(source.reads, 0);
    timers.advanceTo(3000);
    EXPECT_EQ(source.reads, 1);
    EXPECT_EQ(changes, std::vector<std::size_t>{2});
    timers.advanceTo(9000); // unchanged: no more reports
    // Ticks at 3000, 6000 and 9000 make three reads, but only the first found a new layout.
    EXPECT_EQ(source.reads, 3);
    EXPECT_EQ(changes.size(), 1u);

    source.failure = "gone";
    // A failed read is logged and not reported as a change, and the timer keeps running.
    timers.advanceTo(12000);
    EXPECT_EQ(log.lines.back(), "[DISPLAY] Failed to read the display layout gone");
    source.failure.reset();
    source.monitors.pop_back();
    timers.advanceTo(15000); // the next tick tries again
    EXPECT_EQ(changes, (std::vector<std::size_t>{2, 1}));

    watcher.checkNow(); // a screen signal between ticks
    // Five ticks up to 15000, the failed one included, plus the immediate read by checkNow().
    EXPECT_EQ(source.reads, 6);
    watcher.stop();
    timers.advanceTo(60000);
    EXPECT_EQ(source.reads, 6);
    EXPECT_EQ(timers.pending(), 0u);
}

} // namespace
} // namespace tiko::ui
