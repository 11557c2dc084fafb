/*
 * Checks which clip the character plays when the user clicks, pets or hovers, and what happens to
 * whatever it was doing. Gestures go through react, which picks from an ordered list of
 * candidates, while a single click goes through handleUserClick, which varies its choice. Both
 * depend on state shared through the rig: snoozed poses, the active pose, sleep, the idle time and
 * the roam conditions. A reaction plays at REACTION priority and then gives way to idle, after
 * which wandering can go on.
 */
#include "behavior_rig.h"

#include <gtest/gtest.h>
#include <set>

using namespace tiko::test;

namespace {

// Clips of the built-in pack that reactions name.
const std::vector<std::string> kReactionClips{"happy", "laugh",    "wink",      "celebrate",
                                              "dizzy", "shy",      "listening", "stretch",
                                              "angry", "facepalm", "cry",       "panic"};

TEST(Reactions, AReactionPlaysOnceThroughThenIdleEvenWhenItsClipLoops) {
    struct Row {
        Gesture gesture;
        const char* clip;
        double seconds; // one cycle of its frames
    };
    const Row rows[] = {
        {Gesture::HoverLinger, "shy", 4 / 4.0},   // looping, 4 frames at 4 fps
        {Gesture::Pet, "laugh", 4 / 6.0},         // looping, 6 fps
        {Gesture::PokeBurst, "angry", 4 / 5.0},   // looping, 5 fps
        {Gesture::DoubleClick, "surprised", 0.5}, // one frame, one-shot at 2 fps
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.clip);
        Rig rig(kReactionClips, 2);
        // Lets half a second pass before the gesture; the same 0.5 is taken off again when the end
        // of the reaction is measured.
        rig.run(0.5);
        rig.reactions.react(row.gesture);
        EXPECT_EQ(rig.clip(), row.clip);
        EXPECT_EQ(rig.player.priority(), REACTION);
        double endedAfter = -1;
        // Stops at the first frame with another clip. If the reaction never ended within 5 s,
        // endedAfter would stay -1 and fail the check.
        rig.run(5, [&] {
            if (rig.clip() != row.clip) {
                endedAfter = rig.elapsed - 0.5;
                return false;
            }
            EXPECT_EQ(rig.player.priority(), REACTION);
            return true;
        });
        EXPECT_NEAR(endedAfter, row.seconds, kFrame + 1e-9);
        EXPECT_EQ(rig.clip(), "idle");
        EXPECT_EQ(rig.player.priority(), AMBIENT);
        // Afterwards the character walks again in its walking clip, not in the reaction pose.
        rig.run(15, [&] { return !rig.behavior.wander().isWalking(); });
        // A walk has to start within the 15 s above, otherwise the clip check that follows would
        // say nothing about walking.
        ASSERT_TRUE(rig.behavior.wander().isWalking());
        EXPECT_EQ(rig.clip(), "walk");
    }
}

TEST(Reactions, ListReactionsTakeTheFirstUsableCandidateWithFallbacks) {
    struct Row {
        Gesture gesture;
        std::vector<std::string> clips;
        std::vector<std::string> snoozed;
        const char* expected;
    };
    // A candidate is skipped when its clip is missing or its pose is snoozed. With HoverLinger,
    // snoozing "shy" moves on to "wink"; with neither "shy" nor "wink" loaded it is "listening",
    // and "wave" comes last. Clips such as "surprised", "jump" and "wave" play although no row
    // lists them, so the rig has them in any case.
    const Row rows[] = {
        {Gesture::DoubleClick, kReactionClips, {}, "surprised"},
        {Gesture::HoverLinger, kReactionClips, {"shy"}, "wink"},
        {Gesture::HoverLinger, {"happy", "listening"}, {}, "listening"},
        {Gesture::HoverLinger, {"happy", "shy"}, {"shy"}, "wave"},
        // Nothing usable: the last of the list, played when the player has it.
        {Gesture::DoubleClick, {"happy"}, {"surprised", "jump"}, "jump"},
        {Gesture::Pet, {"happy"}, {}, "happy"},
        {Gesture::Pet, {"happy", "laugh"}, {"laugh"}, "happy"},
        // The last candidate is missing too: "happy".
        {Gesture::Pet, {"happy", "laugh"}, {"laugh", "happy"}, "happy"},
        {Gesture::PokeBurst, {"happy", "cry", "panic"}, {"cry"}, "panic"},
        {Gesture::PokeBurst, {"happy"}, {}, "surprised"},
    };
    for (const Row& row : rows) {
        Rig rig(row.clips, 2);
        for (const auto& id : row.snoozed) {
            rig.behavior.snoozePose(id);
        }
        rig.reactions.react(row.gesture);
        // The row is named by the first candidate of its gesture, as a Gesture value has no text
        // of its own here.
        EXPECT_EQ(rig.clip(), row.expected) << gestureCandidates(row.gesture)[0];
    }
}

TEST(Reactions, SingleClicksVaryAndNeverRepeatThePreviousChoice) {
    Rig rig(kReactionClips, 17);
    std::multiset<std::string> seen;
    // Empty before the first click, so the first choice passes the comparison whatever it is.
    std::string previous;
    for (int i = 0; i < 400; ++i) {
        rig.reactions.handleUserClick();
        const std::string now = rig.clip();
        EXPECT_NE(now, previous);
        // The remembered choice must match the clip really shown, since it is what the next click
        // has to avoid.
        EXPECT_EQ(rig.reactions.lastClickPose(), now);
        seen.insert(now);
        previous = now;
        // Only 0.1 s passes between clicks, less than the 0.67 s "laugh" takes, so a click must
        // also replace a reaction that is still playing.
        rig.run(0.1);
    }
    for (const char* name : {"happy", "laugh", "wink", "celebrate"}) {
        // An even split of 400 clicks over these four would be 100 each; more than 80 leaves room
        // for chance but catches a name that is favoured or neglected.
        EXPECT_GT(seen.count(name), 80u) << name;
    }
}

TEST(Reactions, SingleClickFallsBackWhenFewCandidatesAreUsable) {
    struct Row {
        std::vector<std::string> clips;
        std::vector<std::string> snoozed;
        const char* expected;
    };
    // Ruling out the previous choice must not leave the click without a clip: a lone "wink" plays
    // three times in a row. When no candidate is usable and there is no "happy" to fall back on,
    // the click plays nothing and idle stays.
    const Row rows[] = {
        {{"wink"}, {}, "wink"}, // the only one: it may repeat
        {{"happy", "wink"}, {"wink"}, "happy"},
        {{"wink"}, {"wink"}, "idle"}, // none and no "happy"
        {{}, {}, "idle"},
    };
    for (const Row& row : rows) {
        Rig rig(row.clips, 5);
        for (const auto& id : row.snoozed) {
            rig.behavior.snoozePose(id);
        }
        for (int i = 0; i < 3; ++i) {
            rig.reactions.handleUserClick();
            EXPECT_EQ(rig.clip(), row.expected);
            // Two seconds let the reaction finish, so the next click starts from a character that
            // is no longer reacting.
            rig.run(2);
        }
        // After these runs the character may have set off on its own; a walk plays at NORMAL and
        // standing at AMBIENT, and either shows that REACTION was released.
        EXPECT_EQ(rig.player.priority(), rig.behavior.wander().isWalking() ? NORMAL : AMBIENT);
    }
}

TEST(Reactions, ClickingAFlyingCharacterSnoozesTheFlightAndReactsOnTheGround) {
    Rig rig({"fly", "happy"}, 9);
    rig.movement.pos = {800, 952};
    ASSERT_TRUE(rig.behavior.triggerPose("fly"));
    rig.run(1.5);
    // Makes sure it is well off the ground, more than 52 px above 952, or the landing check below
    // would prove nothing.
    ASSERT_LT(rig.movement.pos.y, 900);
    const double x = rig.movement.pos.x;
    rig.reactions.handleUserClick();
    EXPECT_TRUE(rig.behavior.isSnoozed("fly"));
    EXPECT_FALSE(rig.behavior.activePoseId());
    // It comes straight down: y returns to the ground at once while x stays where the click caught
    // it.
    EXPECT_EQ(rig.movement.pos.y, 952);
    EXPECT_EQ(rig.movement.pos.x, x);
    EXPECT_EQ(rig.movement.moveMode, MovementMode::Idle);
    EXPECT_EQ(rig.clip(), "happy");
    EXPECT_EQ(rig.player.priority(), REACTION);
    // The snooze runs out after exactly 3,600,000 ms, one hour.
    rig.clock.advance(3'600'000);
    EXPECT_FALSE(rig.behavior.isSnoozed("fly"));
}

TEST(Reactions, AStationaryPoseIsInterruptedButNotSnoozed) {
    Rig rig({"sit", "happy"}, 9);
    ASSERT_TRUE(rig.behavior.triggerPose("sit"));
    rig.run(0.5);
    rig.reactions.react(Gesture::DoubleClick);
    EXPECT_FALSE(rig.behavior.activePoseId());
    // Unlike the flight above, a pose played on the spot can be chosen again right after the
    // interruption.
    EXPECT_FALSE(rig.behavior.isSnoozed("sit"));
    EXPECT_EQ(rig.clip(), "surprised");
}

TEST(Reactions, GatedByRoamModeAndMonitorTransitions) {
    Rig rig(kReactionClips, 3);
    rig.conditions.remindersOnlyMode = true;
    rig.reactions.handleUserClick();
    rig.reactions.react(Gesture::PokeBurst);
    // 0 is left of the character, so this would turn it if the mode did not block looking too.
    rig.reactions.lookAt(0);
    EXPECT_EQ(rig.clip(), "idle");
    EXPECT_FALSE(rig.movement.facingLeft);
    // A blocked click leaves no trace, so it cannot rule out a clip for the next one that counts.
    EXPECT_FALSE(rig.reactions.lastClickPose());

    // During a monitor transition the user counts as active and the character wakes, but the
    // transition keeps its animation.
    rig.conditions.remindersOnlyMode = false;
    ASSERT_TRUE(rig.sleep.fallAsleep());
    // Builds up 500 s of idle time, so the value near zero below can only come from the gesture.
    rig.clock.advance(500'000);
    rig.conditions.transition = true;
    rig.reactions.react(Gesture::Pet);
    EXPECT_FALSE(rig.sleep.isSleeping());
    EXPECT_LT(rig.idle.idleForSeconds(), 0.001);
    // "laugh" would be the reaction to Pet; seeing "wake" shows that waking happened and the
    // reaction's clip was held back.
    EXPECT_EQ(rig.clip(), "wake");
}

TEST(Reactions, AReactionWakesASleepingCharacter) {
    Rig rig(kReactionClips, 3);
    ASSERT_TRUE(rig.sleep.fallAsleep());
    EXPECT_EQ(rig.clip(), "sleep");
    rig.reactions.react(Gesture::HoverLinger);
    EXPECT_FALSE(rig.sleep.isSleeping());
    // The reaction takes the place of the wake clip at once instead of waiting for it to finish.
    EXPECT_EQ(rig.clip(), "shy");
    // One cycle of "shy" lasts 4 / 4 = 1 s, so 1.1 s is just past its end.
    rig.run(1.1);
    EXPECT_EQ(rig.clip(), "idle");
}

TEST(Reactions, LookAtTurnsOnlyAStandingCharacter) {
    Rig rig({}, 3);
    rig.movement.pos = {800, 952};
    rig.reactions.lookAt(700); // left of the centre (864)
    EXPECT_TRUE(rig.movement.facingLeft);
    rig.reactions.lookAt(900);
    EXPECT_FALSE(rig.movement.facingLeft);
    rig.movement.walkTo(1500, nullptr);
    // 100 lies far to the left, but the character is walking right to 1500 and keeps facing the
    // way it goes.
    rig.reactions.lookAt(100);
    EXPECT_FALSE(rig.movement.facingLeft);
}

} // namespace
