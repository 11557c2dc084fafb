/*
 * Simulates long stretches of companion time at 60 frames a second and checks when it walks, when
 * it strikes a pose and which one it picks. A typical test builds a Rig, sets its area, position
 * or intensity, and gives run() a callback that looks at the state after each frame and returns
 * false to stop. WalkLog and PoseLog compare a frame with the one before to turn those looks into
 * lists of starts, so they must observe every frame. A constant random draw lets a test work out
 * the expected time or pick by hand.
 */
#include "behavior_rig.h"
#include "ui/companion/behavior/pose_selection.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

using namespace tiko::test;

namespace {

// Walks as the wander starts them: where from, where to, and how long the character stood.
struct WalkLog {
    struct Walk {
        double from;
        double to;
        double pauseBefore;
    };
    std::vector<Walk> walks;
    double standingSince = 0;
    bool wasWalking = false;
    std::optional<double> previousX; // where the behaviour saw the character this frame

    // Finds starts and stops by comparing with the frame before. It runs after the frame, when a
    // new walk has already moved one step, so the starting point is previousX. A walk already
    // under way at the first observed frame is not recorded.
    void observe(const Rig& rig) {
        const bool walking = rig.movement.moveMode == MovementMode::Walking;
        if (walking && !wasWalking && previousX) {
            walks.push_back({*previousX, *rig.movement.target, rig.elapsed - standingSince});
        }
        previousX = rig.movement.pos.x;
        // The next pause counts from the frame in which the walk is first seen to have ended; the
        // first walk counts from 0, the start of the simulation.
        if (!walking && wasWalking) {
            standingSince = rig.elapsed;
        }
        wasWalking = walking;
    }
};

// Started poses in order, as the behaviour reports them.
struct PoseLog {
    std::vector<std::string> started;
    std::vector<double> startedAt;
    std::optional<std::string> current;
    void observe(const Rig& rig) {
        const auto now = rig.behavior.activePoseId();
        // The same pose twice in a row is logged twice only if a frame without a pose lies
        // between, since that frame sets current back to nullopt.
        if (now && now != current) {
            started.push_back(*now);
            startedAt.push_back(rig.elapsed);
        }
        current = now;
    }
};

TEST(Wander, WithoutPosesTheCharacterOnlyWandersFarEnoughBetweenShortPauses) {
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        Rig rig({}, seed);
        WalkLog walks;
        rig.run(600, [&] {
            walks.observe(rig);
            EXPECT_FALSE(rig.behavior.activePoseId());
            return true;
        });
        ASSERT_GT(walks.walks.size(), 20u) << "seed " << seed;
        const double frame = 1.0 / 60;
        for (const auto& w : walks.walks) {
            // Starts and stops are seen at whole frames, so a measured pause may miss the drawn
            // 2..7 s by a frame or two.
            EXPECT_GE(w.pauseBefore, 2 - frame);
            EXPECT_LE(w.pauseBefore, 7 + 2 * frame);
            const bool farEnough = std::abs(w.to - w.from) >= 120;
            // From 800 the left end is 800 px away and the right end 992, so 1792 is expected; the
            // tie at 896 also goes right.
            const double fartherEnd = (w.from - 0) > (1792 - w.from) ? 0 : 1792;
            EXPECT_TRUE(farEnough || w.to == fartherEnd) << w.from << " -> " << w.to;
            EXPECT_EQ(w.to, std::round(w.to));
        }
    }
}

TEST(Wander, TakesTheFartherEndWhenNoRandomPointIsFarEnough) {
    // Every draw lands on 0.5 of the range: 60 px from a character standing at 100..220.
    Rig rig({}, 0, std::make_unique<ConstantRandom>(0.5));
    rig.movement.walkArea = {0, 320, 0, 952};
    rig.movement.pos = {100, 952};
    WalkLog walks;
    // The constant draw makes the opening pause 2 + 5 * 0.5 = 4.5 s, well inside 20 s. The run
    // stops in the frame the walk begins, so the walk clip is still playing afterwards.
    rig.run(20, [&] {
        walks.observe(rig);
        return walks.walks.empty();
    });
    ASSERT_EQ(walks.walks.size(), 1u);
    EXPECT_EQ(walks.walks[0].to, 320);
    EXPECT_EQ(rig.clip(), "walk");
}

TEST(Wander, ARangeNarrowerThanTheMinimumDistanceNeverWalks) {
    Rig rig({}, 7);
    // 619 - 500 = 119 px, one short of the minimum, so even a walk from end to end would be too
    // short and the farther end must not be used either.
    rig.movement.walkArea = {500, 619, 0, 952};
    rig.movement.pos = {560, 952};
    rig.run(300, [&] {
        EXPECT_NE(rig.movement.moveMode, MovementMode::Walking);
        return true;
    });
    EXPECT_EQ(rig.movement.pos.x, 560);
    EXPECT_EQ(rig.clip(), "idle");
}

TEST(Wander, NothingStartsWhileTheCharacterIsHeldOrFalling) {
    for (MovementMode mode : {MovementMode::Held, MovementMode::Falling}) {
        Rig rig({"sit", "fly"}, 12);
        rig.behavior.setIntensity(Intensity::Active);
        rig.movement.moveMode = mode;
        rig.movement.pos = {800, 500};
        // Held runs the full 60 s, since a held character does not move. Falling stops at the
        // landing: 452 px at 2400 px/s² take about 0.6 s.
        rig.run(60, [&] {
            EXPECT_FALSE(rig.behavior.activePoseId());
            EXPECT_EQ(rig.movement.pos.x, 800);
            return rig.movement.moveMode == mode;
        });
        if (mode == MovementMode::Held) {
            EXPECT_EQ(rig.movement.moveMode, MovementMode::Held);
            rig.movement.moveMode = MovementMode::Falling; // released in the air
            rig.run(60, [&] { return rig.movement.moveMode == MovementMode::Falling; });
        }
        EXPECT_EQ(rig.movement.pos.y, 952);
        // Standing again: the behaviour carries on.
        rig.run(60);
        EXPECT_NE(rig.movement.pos.x, 800);
    }
}

TEST(Intensity, ProfilesAndTheirPauseRanges) {
    struct Row {
        Intensity intensity;
        double chance;
        double lowest;
        double highest;
    };
    const Row rows[] = {{Intensity::Low, 0.15, 9, 31.5},
                        {Intensity::Normal, 0.45, 2, 7},
                        {Intensity::Active, 0.65, 1.2, 4.2}};
    for (const Row& row : rows) {
        EXPECT_DOUBLE_EQ(intensityProfile(row.intensity).poseChance, row.chance);
        EXPECT_EQ(parseIntensity(intensityName(row.intensity)), row.intensity);
        Rig rig({}, 11);
        rig.behavior.setIntensity(row.intensity);
        double lo = 1e9;
        double hi = -1e9;
        for (int i = 0; i < 2000; ++i) {
            // interrupt() draws a new pause, so the remaining time read right after it is the
            // whole draw. Over Low's 22.5 s range, 2000 even draws put about 9 in the 0.1 s next
            // to either end, enough to see both limits.
            rig.behavior.interrupt();
            lo = std::min(lo, rig.behavior.pauseRemaining());
            hi = std::max(hi, rig.behavior.pauseRemaining());
        }
        EXPECT_GE(lo, row.lowest);
        EXPECT_LT(lo, row.lowest + 0.1);
        EXPECT_LE(hi, row.highest);
        EXPECT_GT(hi, row.highest - 0.1);
    }
    EXPECT_EQ(parseIntensity("frantic"), Intensity::Normal);
}

TEST(Intensity, APoseIsStruckWhenTheDrawIsWithinTheChanceAtTheEndOfThePause) {
    // A constant draw c gives a pause of min + (max - min) * c and strikes a pose iff c is at
    // most the chance. The range is too narrow to wander, so nothing else takes time.
    struct Row {
        Intensity intensity;
        double draw;
        std::optional<double> poseAt;
    };
    // The draws lie on both sides of each chance. Normal with 0.45 equals its chance and still
    // strikes, after 2 + 5 * 0.45 = 4.25 s; 0.46 does not.
    const Row rows[] = {
        {Intensity::Low, 0.1, 9 + 22.5 * 0.1},     {Intensity::Low, 0.16, std::nullopt},
        {Intensity::Normal, 0.45, 2 + 5 * 0.45},   {Intensity::Normal, 0.46, std::nullopt},
        {Intensity::Active, 0.65, 1.2 + 3 * 0.65}, {Intensity::Active, 0.66, std::nullopt},
    };
    for (const Row& row : rows) {
        Rig rig({"sit"}, 0, std::make_unique<ConstantRandom>(row.draw));
        rig.movement.walkArea = {500, 600, 0, 952};
        rig.movement.pos = {550, 952};
        rig.behavior.setIntensity(row.intensity);
        rig.behavior.interrupt(); // a pause drawn under the new profile
        PoseLog poses;
        // Stops at the first pose. A draw above the chance must give no pose for 60 s, far beyond
        // the longest of those pauses, 9 + 22.5 * 0.16 = 12.6 s.
        rig.run(60, [&] {
            poses.observe(rig);
            return poses.started.empty();
        });
        if (row.poseAt) {
            ASSERT_EQ(poses.started.size(), 1u) << intensityName(row.intensity) << row.draw;
            EXPECT_EQ(poses.started[0], "sit");
            EXPECT_NEAR(poses.startedAt[0], *row.poseAt, 1.0 / 60 + 1e-9);
        } else {
            EXPECT_TRUE(poses.started.empty()) << intensityName(row.intensity) << row.draw;
        }
    }
}

TEST(Intensity, ChangingToAShorterProfileRedrawsALongPause) {
    Rig rig({}, 5);
    rig.behavior.setIntensity(Intensity::Low);
    while (rig.behavior.pauseRemaining() <= 4.2) {
        rig.behavior.interrupt();
    }
    rig.behavior.setIntensity(Intensity::Active);
    // There is no interrupt() in between: setIntensity itself has to replace a pause longer than
    // the new profile's maximum of 4.2 s.
    EXPECT_LE(rig.behavior.pauseRemaining(), 4.2);
    EXPECT_GE(rig.behavior.pauseRemaining(), 1.2);
}

TEST(Intensity, AdaptiveSwitchesEveryTwoToFourMinutesAndOffersPosesAsRarely) {
    Rig rig({"sit", "stretch", "yawn", "wink"}, 21);
    rig.movement.walkArea = {500, 600, 0, 952}; // no wandering, only pose opportunities
    rig.movement.pos = {550, 952};
    rig.behavior.setIntensity(Intensity::Adaptive);
    EXPECT_EQ(rig.behavior.effectiveIntensity(), Intensity::Normal);
    std::vector<double> switches;
    Intensity last = rig.behavior.effectiveIntensity();
    PoseLog poses;
    rig.run(3 * 3600, [&] {
        poses.observe(rig);
        if (rig.behavior.effectiveIntensity() != last) {
            EXPECT_NE(rig.behavior.effectiveIntensity(), Intensity::Adaptive);
            last = rig.behavior.effectiveIntensity();
            switches.push_back(rig.elapsed);
        }
        return true;
    });
    ASSERT_GE(switches.size(), 3 * 3600 / 240u);
    ASSERT_LE(switches.size(), 3 * 3600 / 120u + 1);
    double previous = 0;
    for (double at : switches) {
        // Only a changed level is logged, so a period that picked the same level again would merge
        // two periods into one long gap. The upper limit therefore also checks that the level
        // really changes. 0.05 s is three frames of tolerance.
        EXPECT_GE(at - previous, 120 - 0.05);
        EXPECT_LE(at - previous, 240 + 0.05);
        previous = at;
    }
    // Opportunities come every 120..240 s after the previous pose ends.
    ASSERT_GE(poses.started.size(), 5u);
    for (std::size_t i = 1; i < poses.startedAt.size(); ++i) {
        EXPECT_GE(poses.startedAt[i] - poses.startedAt[i - 1], 120);
    }
}

TEST(PoseSelection, EligiblePosesKeepCatalogueOrderAndDropTheLastOneUnlessAlone) {
    // The set iterates as coffee, fly, sit, wink, so the order expected below has to come from the
    // catalogue.
    const std::set<std::string> usable{"wink", "sit", "fly", "coffee"};
    auto ids = [&](const std::optional<std::string>& last) {
        std::vector<std::string> out;
        for (const PoseDefinition* p :
             eligiblePoses([&](const std::string& id) { return usable.contains(id); }, last)) {
            out.push_back(p->id);
        }
        return out;
    };
    EXPECT_EQ(ids(std::nullopt), (std::vector<std::string>{"sit", "coffee", "fly", "wink"}));
    EXPECT_EQ(ids("coffee"), (std::vector<std::string>{"sit", "fly", "wink"}));
    const std::set<std::string> one{"sit"};
    EXPECT_EQ(eligiblePoses([&](const std::string& id) { return one.contains(id); }, "sit").size(),
              1u);
}

TEST(PoseSelection, WeightedPickFollowsTheAmbientWeights) {
    const std::vector<const PoseDefinition*> poses{findPose("sit"), findPose("coffee"),
                                                   findPose("cry"), findPose("panic")};
    const double total = 10 + 9 + 4 + 4;
    SeededRandom random(99);
    std::map<std::string, int> counts;
    const int draws = 100000;
    for (int i = 0; i < draws; ++i) {
        counts[pickWeighted(poses, random)->id]++;
    }
    for (const PoseDefinition* pose : poses) {
        // A pose of weight 10 should get 10/27, about 0.370, of the draws. With 100000 draws the
        // standard deviation is about 0.0015, so 0.006 leaves room for chance yet notices a wrong
        // weight.
        EXPECT_NEAR(counts[pose->id] / double(draws), pose->ambientWeight / total, 0.006)
            << pose->id;
    }
    // r equal to the first weight still picks the first pose; just above it, the next.
    const std::vector<const PoseDefinition*> even{findPose("stretch"), findPose("laugh")};
    // This needs two poses of equal weight w: a draw of 0.5 then gives 0.5 * 2w = w, exactly the
    // edge of the first pose.
    ConstantRandom half(0.5);
    EXPECT_EQ(pickWeighted(even, half)->id, "stretch");
    ConstantRandom above(0.5000001);
    EXPECT_EQ(pickWeighted(even, above)->id, "laugh");
    ConstantRandom top(0.9999999999);
    EXPECT_EQ(pickWeighted(even, top)->id, "laugh");
    EXPECT_EQ(pickWeighted({}, half), nullptr);
}

TEST(PoseSelection, AutonomousPosesNeverRepeatWithTwoAndRepeatWithOne) {
    struct Row {
        std::vector<std::string> poses;
        std::vector<std::string> snoozed;
        std::set<std::string> expected;
        bool repeats;
    };
    // With one usable pose, dropping the last one would leave nothing, so it repeats. In the third
    // row a snooze brings two poses down to one, with the same effect.
    const Row rows[] = {
        {{"sit", "stretch"}, {}, {"sit", "stretch"}, false},
        {{"sit"}, {}, {"sit"}, true},
        {{"sit", "stretch"}, {"sit"}, {"stretch"}, true},
        // Only catalogue poses the pack has are eligible: "happy" is not a pose.
        {{"happy", "wink"}, {}, {"wink"}, true},
    };
    for (const Row& row : rows) {
        Rig rig(row.poses, 3);
        rig.movement.walkArea = {500, 600, 0, 952};
        rig.movement.pos = {550, 952};
        rig.behavior.setIntensity(Intensity::Active);
        for (const auto& id : row.snoozed) {
            // No duration is given, so the default has to outlast the 900 s run, or sit would turn
            // up among the started poses.
            rig.behavior.snoozePose(id);
        }
        PoseLog poses;
        rig.run(900, [&] {
            poses.observe(rig);
            return true;
        });
        ASSERT_GE(poses.started.size(), 20u);
        EXPECT_EQ(std::set<std::string>(poses.started.begin(), poses.started.end()), row.expected);
        bool repeated = false;
        for (std::size_t i = 1; i < poses.started.size(); ++i) {
            repeated = repeated || poses.started[i] == poses.started[i - 1];
        }
        EXPECT_EQ(repeated, row.repeats) << row.poses[0];
    }
}

TEST(PoseSelection, SnoozeLastsItsTimeAndBlocksTriggering) {
    Rig rig({"sit", "fly"}, 4);
    rig.behavior.snoozePose("sit", 60'000);
    EXPECT_TRUE(rig.behavior.isSnoozed("sit"));
    EXPECT_FALSE(rig.behavior.triggerPose("sit"));
    EXPECT_FALSE(rig.behavior.triggerPose("happy")); // not a catalogue pose
    EXPECT_FALSE(rig.behavior.triggerPose("cry"));   // not in the pack
    // Moves the clock without a frame: the snooze is measured in clock time and is already over at
    // exactly 60000 ms. Don't step the rig after this, because step() sets the clock from elapsed
    // and would turn it back.
    rig.clock.advance(60'000);
    EXPECT_FALSE(rig.behavior.isSnoozed("sit"));
    EXPECT_TRUE(rig.behavior.triggerPose("sit"));
    EXPECT_EQ(rig.behavior.activePoseId(), "sit");
    EXPECT_EQ(rig.clip(), "sit");
    EXPECT_EQ(rig.player.priority(), NORMAL);
}

TEST(PoseSelection, TriggeringStopsAWanderWalkAndPlaysWhateverTheIntensity) {
    Rig rig({"wink"}, 8);
    // Without wink among the slots the behaviour can only wander, so the run below ends in a walk
    // and not in a pose.
    rig.behavior.setAvailableSlots({"idle", "walk"});
    rig.run(10, [&] { return !rig.behavior.wander().isWalking(); });
    ASSERT_TRUE(rig.behavior.wander().isWalking());
    EXPECT_FALSE(rig.behavior.triggerPose("wink")); // not among the available slots
    rig.behavior.setAvailableSlots(rig.player.getAvailableNames());
    rig.autonomous = false; // roam mode "never": a triggered pose still plays to its end
    const double startedAt = rig.elapsed;
    ASSERT_TRUE(rig.behavior.triggerPose("wink"));
    EXPECT_FALSE(rig.behavior.wander().isWalking());
    EXPECT_EQ(rig.movement.moveMode, MovementMode::Idle);
    EXPECT_EQ(rig.clip(), "wink");
    double endedAt = 0;
    rig.run(10, [&] {
        if (!rig.behavior.activePoseId() && endedAt == 0) {
            endedAt = rig.elapsed;
        }
        return endedAt == 0;
    });
    // A one-shot ends with its hand-timed sequence: 0.4 + 0.45 + 0.5 + 0.7 s.
    EXPECT_NEAR(endedAt - startedAt, 2.05, 1.0 / 60 + 1e-9);
    // With autonomous off the behaviour is no longer updated once the pose has ended, so the
    // update that ends it must also restore the idle clip and the ambient priority.
    EXPECT_EQ(rig.clip(), "idle");
    EXPECT_EQ(rig.player.priority(), AMBIENT);
}

} // namespace
