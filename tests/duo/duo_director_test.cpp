/*
 * Checks when DuoDirector starts a visit, what ends one early, and who is told. A DuoRig supplies
 * the configuration, the clock and the frames: a visit begins on a tick, after either an
 * invitation or a full interval. Most tests compare the state a tick returns with the director's
 * own answers and with the number of notifications. Each rig has its own director, so independent
 * scenarios use separate rigs.
 */
#include "duo_rig.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

using namespace tiko::ui;
using namespace tiko::test;

TEST(DuoDirector, VisitsOnlyWithAnotherLoadedPartnerAndAnAllowedSkit) {
    // change edits a fresh default configuration, and visits is the expected answer both for an
    // invitation and for the interval.
    struct Row {
        const char* name;
        std::function<void(DuoConfiguration&)> change;
        bool visits;
    };
    const Row rows[] = {
        {"a loaded partner", [](DuoConfiguration&) {}, true},
        {"duo off", [](DuoConfiguration& c) { c.settings.enabled = false; }, false},
        {"no partner chosen", [](DuoConfiguration& c) { c.settings.partnerCharacterId.reset(); },
         false},
        {"the main avatar as its own partner",
         [](DuoConfiguration& c) { c.settings.partnerCharacterId = "tobble"; }, false},
        {"the partner still loading", [](DuoConfiguration& c) { c.partnerLoaded = false; }, false},
        {"only flying and neither can fly",
         [](DuoConfiguration& c) {
             c.settings.allowChat = false;
             c.settings.allowTeasing = false;
             c.mainClipNames = {"idle", "walk"};
             c.partnerClipNames = {"idle", "jump"};
         },
         false},
        {"only flying and the partner can fly",
         [](DuoConfiguration& c) {
             c.settings.allowChat = false;
             c.settings.allowTeasing = false;
             c.mainClipNames = {"idle", "walk"};
         },
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DuoConfiguration configuration = duoWith();
        row.change(configuration);
        {
            // This rig covers the invitation and ends with its block, so a visit started here
            // cannot affect the interval check below.
            DuoRig rig(configuration);
            EXPECT_EQ(rig.director.isEligible(), row.visits);
            EXPECT_EQ(rig.director.requestVisitNow(), row.visits);
            EXPECT_EQ(rig.tick().has_value(), row.visits);
        }
        DuoRig rig(configuration);
        rig.random.script({0.5});
        EXPECT_EQ(rig.visitsAround(kDefaultIntervalMs), std::pair(false, row.visits));
        // Chat is switched off only in the flying rows. Teasing is off there too, so a visit that
        // does start can only be a flight; one avatar able to fly is enough.
        if (row.visits && !configuration.settings.allowChat) {
            EXPECT_EQ(rig.director.getState()->skitCategory, SkitCategory::FlyTogether);
        }
    }
}

TEST(DuoDirector, AnInvitationStartsAVisitOnTheNextTickWhateverTheInterval) {
    DuoRig rig;
    EXPECT_FALSE(rig.tick());
    ASSERT_TRUE(rig.director.requestVisitNow());
    // requestVisitNow() only notes the request. The state changes on the next tick, so a caller
    // must not expect a visit right after the call.
    EXPECT_FALSE(rig.director.isActive()); // not before the frame
    const std::optional<DuoVisitState> state = rig.tick();
    ASSERT_TRUE(state);
    EXPECT_EQ(state->phase, DuoPhase::Entering);
    EXPECT_TRUE(rig.director.isActive());
    EXPECT_EQ(rig.director.getState(), state);
    // While a visit runs, a request is refused with false and not queued.
    EXPECT_FALSE(rig.director.requestVisitNow()) << "one visit at a time";
    rig.runVisit();

    // Right after a visit, another invitation is just as welcome.
    EXPECT_TRUE(rig.director.requestVisitNow());
    EXPECT_TRUE(rig.tick());

    // Cancelling drops an invitation that has not started yet.
    DuoRig cancelled;
    ASSERT_TRUE(cancelled.director.requestVisitNow());
    // Without this, the accepted invitation would start a visit on the next tick, after its reason
    // has gone.
    cancelled.director.cancelVisit("avatar swap");
    EXPECT_FALSE(cancelled.tick());
}

TEST(DuoDirector, AnInterruptedVisitEndsAtOnceAndTheNextComesAFullIntervalLater) {
    struct Row {
        const char* name;
        std::function<void(DuoRig&)> interrupt;
    };
    // Each interruption also restores normal conditions, by unblocking or loading the partner
    // again; otherwise the following visit could not take place.
    const Row rows[] = {
        {"dragged",
         [](DuoRig& rig) {
             rig.context.blocked = true;
             EXPECT_FALSE(rig.tick());
             rig.context.blocked = false;
         }},
        {"cancelled", [](DuoRig& rig) { rig.director.cancelVisit("announcement"); }},
        {"partner reloading",
         [](DuoRig& rig) {
             rig.reconfigure([](DuoConfiguration& c) { c.partnerLoaded = false; });
             rig.reconfigure([](DuoConfiguration& c) { c.partnerLoaded = true; });
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DuoRig rig;
        rig.waitMs(kDefaultIntervalMs);
        ASSERT_TRUE(rig.tick());
        // Takes the visit well past its first frame; the state must be present on each of the 120
        // ticks.
        for (int frame = 0; frame < 120; ++frame) {
            ASSERT_TRUE(rig.tick());
        }
        const int told = rig.notifications;
        row.interrupt(rig);
        EXPECT_FALSE(rig.director.isActive());
        EXPECT_FALSE(rig.director.getState());
        // Exactly one further notification: none would leave the partner on screen, and two would
        // announce the same end twice. For the cancelled and reloading rows it arrives without a
        // tick.
        EXPECT_EQ(rig.notifications, told + 1) << "the view hears that the partner is gone";
        // The wait counts from the interruption, so the time that passed before it does not bring
        // the next visit forward.
        EXPECT_EQ(rig.visitsAround(kDefaultIntervalMs), std::pair(false, true));
    }
}

TEST(DuoDirector, SwitchingDuoOnRestartsTheIntervalAndOtherChangesDoNot) {
    DuoConfiguration off = duoWith();
    off.settings.enabled = false;
    DuoRig rig(off);
    // An hour while switched off must not count. If it did, the tick 10 minutes after switching on
    // would already start a visit.
    rig.waitMs(60 * 60'000);
    EXPECT_FALSE(rig.tick());

    rig.reconfigure([](DuoConfiguration& c) { c.settings.enabled = true; });
    rig.waitMs(10 * 60'000);
    EXPECT_FALSE(rig.tick());
    // A swap of the main avatar while on keeps the interval running.
    rig.reconfigure([](DuoConfiguration& c) { c.mainName = "Someone else"; });
    // The visit is due 10 + 5 = 15 minutes after switching on. Had the new name restarted the
    // interval, 5 minutes would not be enough.
    EXPECT_EQ(rig.visitsAround(5 * 60'000), std::pair(false, true));

    // A shorter interval applies at once.
    rig.runVisit();
    rig.reconfigure([](DuoConfiguration& c) { c.settings.intervalMinutes = 2; });
    EXPECT_EQ(rig.visitsAround(2 * 60'000), std::pair(false, true));
}

TEST(DuoDirector, ListenersHearEveryFrameOfAVisitUntilTheyLeave) {
    DuoRig rig;
    rig.tick();
    EXPECT_EQ(rig.notifications, 0) << "nothing to hear while no visit runs";
    rig.invite("friendly-wave");
    // Two ticks give the two notifications checked below, so the invitation itself adds none.
    rig.tick();
    rig.tick();
    EXPECT_EQ(rig.notifications, 2);
    rig.unsubscribe();
    // The visit is still running on this tick, so the unchanged count comes from the unsubscribing
    // and not from the visit's end.
    rig.tick();
    EXPECT_EQ(rig.notifications, 2);
}
