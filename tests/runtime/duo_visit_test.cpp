#include "runtime_sim.h"

namespace tiko::test {
namespace {

// tobble standing at x = 900 with duo visits on and "user:buddy" (tobble renamed "buddy") as the
// partner, visits every 15 minutes; it stays awake (a sleeping character gets no visits).
class DuoVisits : public ::testing::Test {
protected:
    void start(const std::string& partner = "user:buddy") {
        sim.startStandingAt(900, {{"duo", {{"enabled", true}, {"partnerCharacterId", partner}}},
                                  {"behavior", {{"sleepWhenIdle", false}}}});
        ASSERT_TRUE(sim.rt().settingsReady());
    }
    void invite() {
        ASSERT_TRUE(sim.bus.emit(events::kDuoInviteNow, settings::Json::object()).ok());
        sim.settle();
    }
    bool visiting() { return sim.rt().duo().active(); }
    const std::optional<CharacterScene>& partner() { return sim.rt().scene().partner; }

    ScratchDir dir;
    RuntimeSim sim{dir.path()};
};

// Invited, the partner comes in beside the character, the two speak their lines in the shared
// bubble, and the partner leaves; the character turns back to its own doings.
TEST_F(DuoVisits, AnInvitationBringsThePartnerAtOnceForAWholeSkit) {
    start();
    ASSERT_TRUE(sim.rt().duo().loaded());
    EXPECT_FALSE(visiting());
    invite();
    sim.frame();
    ASSERT_TRUE(visiting());
    ASSERT_TRUE(partner().has_value());
    EXPECT_LT(partner()->opacity, 0.2);

    std::set<std::string> lines;
    double mostOpaque = 0;
    ASSERT_TRUE(sim.runUntil(
        [&] {
            if (const auto& bubble = sim.rt().scene().bubble) {
                lines.insert(bubble->text);
            }
            if (partner()) {
                mostOpaque = std::max(mostOpaque, partner()->opacity);
                // The main character looks at its visitor.
                const double partnerX = sim.rt().duo().state()->partner.position.x;
                const double mainX = sim.rt().movement().getSnapshot().position.x;
                EXPECT_EQ(sim.rt().movement().getSnapshot().direction,
                          partnerX > mainX ? Direction::Right : Direction::Left);
            }
            return !visiting();
        },
        40));
    EXPECT_EQ(mostOpaque, 1);
    EXPECT_GE(lines.size(), 2u);
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find('{'), std::string::npos) << line; // names filled in
    }
    sim.frame();
    EXPECT_FALSE(partner().has_value());
    EXPECT_FALSE(sim.rt().scene().bubble.has_value());
    EXPECT_EQ(sim.rt().player().currentName(), "idle");
}

// A drag ends the visit at once and the next one comes a full interval later; a click does not.
TEST_F(DuoVisits, ADragSendsThePartnerAwayButAClickDoesNot) {
    start();
    invite();
    sim.runFor(2);
    ASSERT_TRUE(visiting());

    Point grab = sim.hitboxCentre();
    sim.cursor.at = grab;
    sim.rt().pointerDown(0, grab);
    sim.rt().pointerUp(grab);
    sim.frame();
    EXPECT_TRUE(visiting());

    grab = sim.hitboxCentre();
    sim.cursor.at = grab;
    sim.rt().pointerDown(0, grab);
    sim.rt().pointerMove({grab.x + 30, grab.y - 30});
    sim.frame();
    EXPECT_FALSE(visiting());
    EXPECT_FALSE(partner().has_value());
    sim.rt().pointerUp({grab.x + 30, grab.y - 30});
    const std::int64_t droppedAt = sim.nowMs();
    ASSERT_TRUE(sim.runUntil([&] { return visiting(); }, 16 * 60));
    EXPECT_GE(sim.nowMs() - droppedAt, 15 * 60'000 - 17); // (dropped a frame after the cut)
}

// Invited while the partner is still loading, the visit starts as soon as it has loaded; with
// the chosen avatar as its own partner nothing comes.
TEST_F(DuoVisits, AnInvitationWaitsForThePartnerAndNeverPairsTheAvatarWithItself) {
    sim.avatars.deferred = true;
    sim.window.geometry = {{128, 128}, {900, kGroundY}, 1};
    sim.storeSettings({{"character", {{"autonomousBehavior", false}}},
                       {"duo", {{"enabled", true}, {"partnerCharacterId", "user:buddy"}}}});
    sim.start();
    sim.avatars.release("tobble");
    sim.settle();
    sim.runFor(0.5);
    ASSERT_TRUE(sim.rt().settingsReady());
    EXPECT_FALSE(sim.rt().duo().loaded());
    invite();
    sim.runFor(1);
    EXPECT_FALSE(visiting());
    sim.avatars.release("user:buddy");
    sim.frame();
    EXPECT_TRUE(visiting());

    ScratchDir other;
    RuntimeSim self{other.path()};
    self.startStandingAt(900, {{"duo", {{"enabled", true}, {"partnerCharacterId", "tobble"}}}});
    ASSERT_TRUE(self.bus.emit(events::kDuoInviteNow, settings::Json::object()).ok());
    self.runFor(2);
    EXPECT_FALSE(self.rt().duo().active());
    EXPECT_FALSE(self.rt().duo().loaded());
}

} // namespace
} // namespace tiko::test
