/*
 * Drives a RoamChooser frame by frame with scripted random numbers and checks when it picks a link
 * to another display and which one. roam() advances the chooser until it picks or the time runs
 * out; the chooser keeps its own timer between calls, so consecutive runs continue one wait.
 * random.taken shows how many draws were used.
 */
#include "monitor_fixtures.h"
#include "support/frame_step.h"
#include "support/scripted_random.h"
#include "ui/companion/monitors/roam_chooser.h"

#include <gtest/gtest.h>
#include <optional>

using namespace tiko::ui;
using namespace tiko::test;

namespace {

const std::vector<DisplayLink> kLinks = {
    {"A", "B", LinkDirection::Right, 0, 1080, true},
    {"A", "C", LinkDirection::Down, 0, 1920, true},
    {"A", "D", LinkDirection::Left, 0, 720, false},
};

// Frames at 60 Hz; the time of the first link chosen and the link.
struct RoamRun {
    std::optional<DisplayLink> link;
    double at = 0;
};

RoamRun roam(RoamChooser& chooser, double seconds, bool standing,
             const std::vector<DisplayLink>& links = kLinks) {
    RoamRun run;
    // The small tolerance keeps rounding in the summed frame times from adding one more frame.
    for (; run.at < seconds - 1e-9;) {
        run.at += kFrame;
        if ((run.link = chooser.update(kFrame, standing, links))) {
            break;
        }
    }
    return run;
}

TEST(RoamChooser, EveryTwentyFiveSecondsStandingItMayTakeALink) {
    ScriptedRandom random({0.9, 0.2, 0.5});
    RoamChooser chooser(random);
    // First check at 25 s: 0.9 misses the 35 % chance.
    EXPECT_FALSE(roam(chooser, 24.9, true).link);
    EXPECT_EQ(random.taken, 0u);
    EXPECT_FALSE(roam(chooser, 0.2, true).link);
    EXPECT_EQ(random.taken, 1u);
    // The next check is 25 s later, not the next frame: 0.2 takes it, 0.5 picks the middle link.
    const RoamRun next = roam(chooser, 30, true);
    ASSERT_TRUE(next.link);
    // The last check fell at 25 s and the two earlier runs ended at 25.1 s, so 24.9 s remain until
    // 50 s.
    EXPECT_NEAR(next.at, 24.9, 2 * kFrame);
    EXPECT_EQ(*next.link, kLinks[1]);
}

TEST(RoamChooser, TakesALinkOnlyWhenStandingWithinTheChanceAndAnyLinkAlike) {
    struct Row {
        const char* name;
        bool standing;
        std::vector<double> draws;
        std::optional<std::size_t> link; // index into kLinks
        std::size_t draws_taken;
    };
    // The chance test is strict: 0.3499 passes and 0.35 does not. The second draw is scaled by the
    // three links, so 0.9999 gives 2.9997 and index 2.
    const Row rows[] = {
        {"just inside the chance, first link", true, {0.3499, 0.0}, 0, 2},
        {"the last draw picks the last link, apart or not", true, {0.0, 0.9999}, 2, 2},
        {"just outside the chance", true, {0.35}, std::nullopt, 1},
        {"not standing: no draw, wait for the next check", false, {0.0, 0.0}, std::nullopt, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedRandom random(row.draws);
        RoamChooser chooser(random);
        const RoamRun run = roam(chooser, 25.1, row.standing);
        ASSERT_EQ(run.link.has_value(), row.link.has_value());
        if (row.link) {
            EXPECT_EQ(*run.link, kLinks[*row.link]);
        }
        EXPECT_EQ(random.taken, row.draws_taken);
    }
}

TEST(RoamChooser, ADisplayWithoutLinksNeverRoams) {
    ScriptedRandom random({0.0, 0.0});
    RoamChooser chooser(random);
    // The run spans several 25 s checks, and with no links none of them uses a draw.
    EXPECT_FALSE(roam(chooser, 100, true, {}).link);
    EXPECT_EQ(random.taken, 0u);
}

} // namespace
