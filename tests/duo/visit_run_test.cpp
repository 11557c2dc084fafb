/*
 * Plays whole partner visits and compares what each frame shows with the skit table: arrival, one
 * stretch per beat, departure. Most tests set up a DuoRig, invite a skit by id, record the states
 * of the visit and group them with stretchesOf, so that stretch 0 is the arrival, stretch i + 1 is
 * beat i and the last one is the departure. The timing test instead drives DuoVisit directly, with
 * one long step per row. Both sides of the main character are covered, since directions and
 * horizontal movement turn round with the side.
 */
#include "duo_rig.h"
#include "ui/companion/duo/pose_substitution.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace tiko::ui;
using namespace tiko::test;

namespace {

// A stretch of the visit in which the phase and the line stay the same.
struct Stretch {
    DuoPhase phase;
    // Empty while no bubble is shown, as during arrival and departure.
    std::optional<std::string> line;
    Speaker speaker;
    double seconds;
    std::vector<DuoVisitState> states;
};

// Starts a new stretch when the phase, line or speaker differs from the frame before; a change of
// pose, position or opacity does not split one. Two neighbouring beats with the same speaker and
// line would therefore merge, and the stretch counts checked by the tests would come out too
// small.
std::vector<Stretch> stretchesOf(const std::vector<DuoVisitState>& states) {
    std::vector<Stretch> stretches;
    for (const DuoVisitState& state : states) {
        if (stretches.empty() || stretches.back().phase != state.phase ||
            stretches.back().line != state.bubbleText ||
            stretches.back().speaker != state.speaker) {
            // Added with no time and no states, because the code below counts this frame for new
            // and running stretches alike.
            stretches.push_back({state.phase, state.bubbleText, state.speaker, 0, {}});
        }
        stretches.back().seconds += kFrame;
        stretches.back().states.push_back(state);
    }
    return stretches;
}

// Fills in the names independently of castSkit, to give the expected lines. The names must be
// those the rig's configuration carries.
std::string withTheirNames(std::string_view line) {
    std::string text(line);
    for (const auto& [placeholder, name] :
         {std::pair{"{main}", "Tiko Tobble"}, std::pair{"{partner}", "Pip"}}) {
        // Each search restarts at the beginning of the text, which ends only because neither name
        // contains its own placeholder.
        for (auto at = text.find(placeholder); at != std::string::npos;
             at = text.find(placeholder)) {
            text.replace(at, std::string_view(placeholder).size(), name);
        }
    }
    return text;
}

bool has(const std::vector<std::string>& clips, const std::string& name) {
    return std::find(clips.begin(), clips.end(), name) != clips.end();
}

// The partner's place beside a 128 px main character in the middle or at the right edge.
struct Side {
    Point main;
    // The side of the main character on which the partner stands; it faces the opposite way while
    // it interacts.
    DuoSide side;
    double meetingX;
    double outerX;
};
// The outer point, where the partner appears and vanishes, lies 130 px beyond the meeting point,
// away from the main character: 742 + 130 = 872 on the right, 1650 - 130 = 1520 on the left.
const Side kRightOfMain{kMainInTheMiddle, DuoSide::Right, 742, 872};
const Side kLeftOfMain{kMainAtTheRightEdge, DuoSide::Left, 1650, 1520};

struct Packs {
    const char* name;
    std::vector<std::string> main, partner;
};

// Plays `skit` through with these packs and checks every frame of it against the table.
void expectPlayedThrough(const DuoSkit& skit, const Packs& pack, const Side& place) {
    DuoRig rig(duoWith(pack.main, pack.partner));
    rig.context.mainPosition = place.main;
    rig.invite(skit.id);
    const std::vector<DuoVisitState> states = rig.runVisit();
    ASSERT_FALSE(states.empty());
    const DuoSide towardMain = opposite(place.side);
    // The partner comes and goes flying in a fly-together skit and walking otherwise, as far as
    // its pack allows: a pack of "walk" and "idle" turns "fly" into "walk".
    const std::string travel =
        substitutePose(skit.category == SkitCategory::FlyTogether ? "fly" : "walk", pack.partner);

    // It comes from the outer point, unseen at first.
    const DuoVisitState& first = states.front();
    EXPECT_EQ(first.skitId, skit.id);
    EXPECT_EQ(first.skitCategory, skit.category);
    // Exact values fit because the first recorded state belongs to the very start of the visit;
    // any time passed would already have moved the partner and raised its opacity.
    EXPECT_EQ(first.partner, (DuoPartnerState{{place.outerX, 912}, towardMain, travel, 0}));
    EXPECT_EQ(first.mainPose, substitutePose("idle", pack.main));

    // Then each line for its beat's time, said by its speaker, in poses of the packs.
    std::vector<Stretch> expected{{DuoPhase::Entering, std::nullopt, Speaker::Partner, 1.1, {}}};
    for (const DuoBeat& beat : skit.beats) {
        expected.push_back({DuoPhase::Interacting,
                            withTheirNames(beat.line),
                            beat.speaker == BeatSpeaker::Main ? Speaker::Main : Speaker::Partner,
                            beat.durationSeconds,
                            {}});
    }
    expected.push_back({DuoPhase::Exiting, std::nullopt, Speaker::Partner, 1, {}});
    const std::vector<Stretch> actual = stretchesOf(states);
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(actual[i].phase, expected[i].phase);
        EXPECT_EQ(actual[i].line, expected[i].line);
        EXPECT_EQ(actual[i].speaker, expected[i].speaker);
        // Phases and beats change only on a frame, so a stretch may be up to one frame off; the
        // extra 1e-9 covers rounding in the summed frame times.
        EXPECT_NEAR(actual[i].seconds, expected[i].seconds, kFrame + 1e-9);
        // Leaves out the arrival at index 0 and the departure at the end; what lies between
        // belongs to beat i - 1.
        if (i > 0 && i <= skit.beats.size()) {
            const DuoBeat& beat = skit.beats[i - 1];
            for (const DuoVisitState& state : actual[i].states) {
                // A failed ASSERT leaves this function, so a wrong pose is reported once and not
                // for every frame of the beat; the caller goes on with the next skit.
                ASSERT_EQ(state.mainPose, substitutePose(beat.mainPose, pack.main));
                ASSERT_EQ(state.partner.pose, substitutePose(beat.partnerPose, pack.partner));
                // The expected poses above come from substitutePose itself, so this checks
                // separately that the clip really exists in the pack.
                ASSERT_TRUE(has(pack.main, state.mainPose));
                ASSERT_TRUE(has(pack.partner, state.partner.pose));
                ASSERT_EQ(state.partner.direction, towardMain);
                ASSERT_EQ(state.partner.opacity, 1);
            }
        }
    }

    // It waves toward the main character, who waves back, then turns and goes back out, fading.
    const DuoVisitState& leaving = actual.back().states.front();
    EXPECT_EQ(leaving.partner.pose, substitutePose("wave", pack.partner));
    EXPECT_EQ(leaving.partner.direction, towardMain);
    EXPECT_EQ(leaving.mainPose, substitutePose("wave", pack.main));
    const DuoVisitState& last = states.back();
    EXPECT_EQ(last.partner.pose, travel);
    EXPECT_EQ(last.partner.direction, place.side);
    // The last state is from just before the end, so the partner may still be one frame's walk
    // short of the outer point: 130 px in 0.75 s is about 2.9 px per frame at 60 Hz. The opacity
    // has the same slack from its 0.65 s fade.
    EXPECT_NEAR(last.partner.position.x, place.outerX, 130 * kFrame / 0.75 + 1e-9);
    EXPECT_LT(last.partner.opacity, kFrame / 0.65 + 1e-9);

    // The next visit comes a full interval after this one ended.
    EXPECT_FALSE(rig.director.isActive());
    EXPECT_EQ(rig.visitsAround(kDefaultIntervalMs), std::pair(false, true));
}

} // namespace

TEST(DuoVisit, EverySkitPlaysFromArrivalToDepartureWithEitherPack) {
    const std::vector<std::string> walker{"walk", "idle"};
    const std::vector<std::string> sleeper{"sleep", "jump"};
    // Each pair keeps the built-in clips on one side. The walker and the sleeper have no "fly"
    // clip, so the two together would allow no fly-together skit.
    const Packs packs[] = {{"both built in", kTobbleClips, kTobbleClips},
                           {"a partner that only walks", kTobbleClips, walker},
                           {"a main character without idle", sleeper, kTobbleClips}};
    for (const Packs& pack : packs) {
        for (const Side& place : {kRightOfMain, kLeftOfMain}) {
            for (const DuoSkit& skit : duoSkits()) {
                SCOPED_TRACE(testing::Message() << pack.name << ", partner on the "
                                                << (place.side == DuoSide::Left ? "left" : "right")
                                                << ", " << skit.id);
                expectPlayedThrough(skit, pack, place);
            }
        }
    }
}

TEST(DuoVisit, NudgesAndFlightsMoveThePartnerAroundItsPlace) {
    for (const Side& place : {kRightOfMain, kLeftOfMain}) {
        for (const char* id : {"music-vibe", "quick-fly", "sneaky-climber"}) {
            SCOPED_TRACE(testing::Message()
                         << id << (place.side == DuoSide::Left ? " left" : " right"));
            DuoRig rig;
            rig.context.mainPosition = place.main;
            rig.invite(id);
            const std::vector<Stretch> stretches = stretchesOf(rig.runVisit());
            const DuoSkit& skit = skitNamed(id);
            ASSERT_EQ(stretches.size(), skit.beats.size() + 2);
            for (std::size_t i = 0; i < skit.beats.size(); ++i) {
                SCOPED_TRACE(i);
                // Starting from 0 counts the standing place itself among the extremes, so a
                // farthest of 0 means the partner never moved away from the main character.
                double nearest = 0, farthest = 0, lowest = 0, highest = 0, leftmost = 0,
                       rightmost = 0;
                for (const DuoVisitState& state : stretches[i + 1].states) {
                    const double sway = state.partner.position.x - place.meetingX;
                    // Turned so that positive means closer on either side: standing on the right,
                    // a move from 742 to 732 is a sway of -10 and 10 px toward the main character.
                    const double towardMain = place.side == DuoSide::Right ? -sway : sway;
                    // y grows downward, so a partner at y 884 is lifted by 28.
                    const double lift = 912 - state.partner.position.y;
                    nearest = std::max(nearest, towardMain);
                    farthest = std::min(farthest, towardMain);
                    highest = std::max(highest, lift);
                    lowest = std::min(lowest, lift);
                    leftmost = std::min(leftmost, sway);
                    rightmost = std::max(rightmost, sway);
                }
                switch (skit.beats[i].motion) {
                case BeatMotion::Stay:
                    EXPECT_EQ(leftmost, 0);
                    EXPECT_EQ(rightmost, 0);
                    EXPECT_EQ(highest, 0);
                    break;
                case BeatMotion::Nudge:
                    // The frames sample the movement and may miss its exact peak, hence the
                    // tolerance; the resting values are met exactly.
                    EXPECT_NEAR(nearest, 10, 0.01);
                    EXPECT_EQ(farthest, 0);
                    EXPECT_EQ(highest, 0);
                    break;
                case BeatMotion::FlyArc:
                    EXPECT_NEAR(highest, 28, 0.01);
                    EXPECT_EQ(lowest, 0);
                    // Measured as plain sway, not toward the main character: the arc swings 14 px
                    // both ways and so looks alike on either side.
                    EXPECT_NEAR(leftmost, -14, 0.01);
                    EXPECT_NEAR(rightmost, 14, 0.01);
                    break;
                }
            }
        }
    }
}

// The coming and going as one call per moment: a single long step carries through the phases.
TEST(DuoVisit, ComesInEasingOutAndLeavesWavingThenWalkingAway) {
    const DuoConfiguration configuration = duoWith();
    // The main character ends at x 600 + 128 = 728; the partner's meeting point 742 is 14 px
    // beyond that.
    const Rect main{600, 912, 128, 128};
    const DuoPlacement placement(kDuoWork, main, kDuoSprite, DuoSide::Right);
    const DuoSkit& skit = duoSkits().front(); // "friendly-wave": 9 s of beats
    struct Row {
        double seconds;
        DuoPhase phase;
        double x;
        double opacity;
        const char* pose;
        DuoSide facing;
    };
    // Arrival takes 1.1 s, the beats 9 s and departure 1 s, so the phases change at 1.1 and 10.1.
    // Coming in, the path eases out: half the time, 0.55 s, covers 1 - 0.5² = 0.75 of the 130 px,
    // and opacity is full after 0.35 s. Leaving, the partner waves for 0.25 s, then walks evenly
    // for 0.75 s and fades over the last 0.65 s. At 10.7, 0.6 s into leaving, it has walked 0.35 s
    // and faded for 0.25 s.
    const Row rows[] = {
        {0.1, DuoPhase::Entering, 872 - 130 * (1 - std::pow(1 - 0.1 / 1.1, 2)), 0.1 / 0.35, "walk",
         DuoSide::Left},
        {0.55, DuoPhase::Entering, 872 - 130 * 0.75, 1, "walk", DuoSide::Left},
        {1.2, DuoPhase::Interacting, 742, 1, "wave", DuoSide::Left},
        {10.11, DuoPhase::Exiting, 742, 1, "wave", DuoSide::Left},
        {10.3, DuoPhase::Exiting, 742, 1, "wave", DuoSide::Left},
        {10.4, DuoPhase::Exiting, 742 + 130 * (0.05 / 0.75), 1, "walk", DuoSide::Right},
        {10.7, DuoPhase::Exiting, 742 + 130 * (0.35 / 0.75), 1 - 0.25 / 0.65, "walk",
         DuoSide::Right},
        {11.09, DuoPhase::Exiting, 742 + 130 * (0.74 / 0.75), 1 - 0.64 / 0.65, "walk",
         DuoSide::Right},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.seconds);
        // A fresh visit for each row, so that a single step has to carry it from the start to that
        // moment. The budget of 27.9 s is well above the 9 s of beats and cuts nothing.
        DuoVisit visit(castSkit(skit, configuration), DuoSide::Right, 27.9, configuration,
                       placement);
        ASSERT_TRUE(visit.advance(row.seconds, placement));
        const DuoVisitState& state = visit.state();
        EXPECT_EQ(state.phase, row.phase);
        EXPECT_NEAR(state.partner.position.x, row.x, 1e-9);
        EXPECT_EQ(state.partner.position.y, 912);
        EXPECT_NEAR(state.partner.opacity, row.opacity, 1e-9);
        EXPECT_EQ(state.partner.pose, row.pose);
        EXPECT_EQ(state.partner.direction, row.facing);
    }
    DuoVisit visit(castSkit(skit, configuration), DuoSide::Right, 27.9, configuration, placement);
    // Arrival, beats and departure add up to 11.1 s; the 1e-9 puts the step past the end despite
    // rounding, and advance then returns false.
    EXPECT_FALSE(visit.advance(11.1 + 1e-9, placement));
}

TEST(DuoVisit, TheBudgetCutsALongSkitShort) {
    struct Row {
        int durationSeconds;
        double budget;
        std::vector<double> beats; // how long each line shows
    };
    // The budget is the duration less 1.1 s of arrival and 1 s of departure. For 10 s that leaves
    // 7.9; the first two beats take 6.2, so the third shows for 1.7 s instead of 2.8. A longer
    // budget does not stretch the beats. For 5 s the remainder would be 2.9, which is raised to 4.
    const Row rows[] = {
        {30, 27.9, {3, 3.2, 2.8}},
        {10, 7.9, {3, 3.2, 1.7}}, // cut during the third beat
        {90, 87.9, {3, 3.2, 2.8}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.durationSeconds);
        EXPECT_DOUBLE_EQ(DuoVisit::interactingBudget(row.durationSeconds), row.budget);
        DuoConfiguration configuration = duoWith();
        configuration.settings.durationSeconds = row.durationSeconds;
        DuoRig rig(configuration);
        rig.invite("friendly-wave");
        const std::vector<Stretch> stretches = stretchesOf(rig.runVisit());
        ASSERT_EQ(stretches.size(), row.beats.size() + 2);
        for (std::size_t i = 0; i < row.beats.size(); ++i) {
            EXPECT_NEAR(stretches[i + 1].seconds, row.beats[i], kFrame + 1e-9);
        }
        // Even after a cut the partner leaves in the usual way, with the full second of departure.
        EXPECT_EQ(stretches.back().phase, DuoPhase::Exiting);
        EXPECT_NEAR(stretches.back().seconds, 1, kFrame + 1e-9);
    }
    // Never under four seconds, however short the visit is asked to be.
    EXPECT_DOUBLE_EQ(DuoVisit::interactingBudget(5), 4);
}
