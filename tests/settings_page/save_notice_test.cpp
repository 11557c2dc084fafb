/*
 * Drives SaveNotice with a hand-moved clock to pin down when the notice appears, how long it stays
 * and what replaces it. The tests call saved, failed and hovered, move the time on, then read
 * shown() and the number of redraws the notice asked for.
 */
#include "support/manual_timers.h"
#include "ui/settings/page/save_notice.h"

#include <gtest/gtest.h>

namespace tiko::ui::settings_page {
namespace {

// The notice is declared last because it is built from the timers and its callback counts in
// redraws. That callback holds this, so the rig must stay where it was made.
struct NoticeRig {
    ManualTimers timers;
    int redraws = 0;
    SaveNotice notice{timers, [this] { ++redraws; }};
};

TEST(SaveNotice, ABurstOfSavesShowsOneNoticeUntilSomeSecondsAfterTheLast) {
    NoticeRig rig;
    for (int step = 0; step < 6; ++step) { // a slider dragged across six steps
        rig.timers.advanceTo(step * 300);
        rig.notice.saved();
    }
    // The six saves fall at 0, 300 and so on up to 1500 ms. Only the first changes what is on
    // screen; the others just push the end back.
    EXPECT_EQ(rig.redraws, 1);
    ASSERT_TRUE(rig.notice.shown());
    EXPECT_EQ(rig.notice.shown()->text, "Saved");
    // The time runs from the last save at 1500 ms: one millisecond short of kShownMs the notice is
    // still up, and at kShownMs it goes.
    rig.timers.advanceTo(1500 + SaveNotice::kShownMs - 1);
    EXPECT_TRUE(rig.notice.shown());
    rig.timers.advanceTo(1500 + SaveNotice::kShownMs);
    EXPECT_FALSE(rig.notice.shown());
    EXPECT_EQ(rig.redraws, 2);
    EXPECT_EQ(rig.timers.pending(), 0u);
}

TEST(SaveNotice, HoveringHoldsItAndLeavingGivesItTheFullTimeAgain) {
    NoticeRig rig;
    rig.notice.saved();
    rig.timers.advanceTo(3000);
    rig.notice.hovered(true);
    rig.timers.advanceTo(60000);
    EXPECT_TRUE(rig.notice.shown());
    rig.notice.saved(); // saved again while hovered: still held
    rig.timers.advanceTo(70000);
    EXPECT_TRUE(rig.notice.shown());
    // Leaving at 70000 starts a full kShownMs from that moment, whatever had run before the hover.
    rig.notice.hovered(false);
    rig.timers.advanceTo(70000 + SaveNotice::kShownMs - 1);
    EXPECT_TRUE(rig.notice.shown());
    rig.timers.advanceTo(70000 + SaveNotice::kShownMs);
    EXPECT_FALSE(rig.notice.shown());
}

TEST(SaveNotice, AFailedSaveTakesTheNoticesPlaceWithItsReason) {
    NoticeRig rig;
    rig.notice.saved();
    rig.notice.failed("database is locked");
    ASSERT_TRUE(rig.notice.shown());
    EXPECT_EQ(rig.notice.shown()->tone, SaveNotice::Tone::Failed);
    EXPECT_EQ(rig.notice.shown()->text, "Could not save: database is locked");
    rig.notice.saved();
    EXPECT_EQ(rig.notice.shown()->tone, SaveNotice::Tone::Saved);
    // Saved, failed and saved again each change the notice, so each one costs a redraw.
    EXPECT_EQ(rig.redraws, 3);
}

} // namespace
} // namespace tiko::ui::settings_page
