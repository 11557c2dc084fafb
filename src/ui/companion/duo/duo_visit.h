#pragma once

#include "ui/companion/duo/duo_configuration.h"
#include "ui/companion/duo/duo_placement.h"
#include "ui/companion/duo/duo_visit_state.h"
#include "ui/companion/duo/skit_choice.h"

#include <string>

namespace tiko::ui {

// One visit of the partner: it comes in from the outer point to beside the main character,
// the two play the skit's beats for at most the budget, and it waves and goes back out.
class DuoVisit {
public:
    static constexpr double kEnteringSeconds = 1.1;
    static constexpr double kExitingSeconds = 1;
    static constexpr double kFadeInSeconds = 0.35;
    static constexpr double kWaveSeconds = 0.25;        // at the start of the exit
    static constexpr double kFadeOutFromSeconds = 0.35; // into the exit

    // Room for the beats: the visit's length less the coming and going, and never under 4 s.
    static double interactingBudget(int durationSeconds);

    DuoVisit(CastSkit skit, DuoSide side, double budgetSeconds,
             const DuoConfiguration& configuration, const DuoPlacement& placement);

    // Advances by dt seconds with the characters where `placement` puts them; false once the
    // partner has gone.
    bool advance(double dt, const DuoPlacement& placement);

    const DuoVisitState& state() const { return state_; }
    DuoSide side() const { return side_; }

private:
    void enter(const DuoPlacement& placement);
    void interact(const DuoPlacement& placement);
    void exit(const DuoPlacement& placement);
    void moveTo(DuoPhase phase);
    double exitAt() const;

    CastSkit skit_;
    DuoSide side_;
    double budget_;
    std::string travelPose_; // the partner's, coming and going
    std::string partnerWave_;
    std::string mainIdle_;
    std::string mainWave_;
    double phaseTime_ = 0;
    DuoVisitState state_;
};

} // namespace tiko::ui
