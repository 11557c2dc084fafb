#pragma once

#include "stage_character.h"
#include "step_out_controller.h"

#include <set>
#include <string>
#include <vector>

namespace tiko::ui {

// What keeps the character off the screen besides the user's own step-out: an activity hide
// rule for the application in front ("activity:{rule id}") and a full-screen window on its
// display ("fullscreen"). Each is a named hold on the away cycle, taken and let go of when the
// runtime syncs (only at moments when the character may leave or come back).
class AwayHolds {
public:
    static constexpr const char* kFullscreen = "fullscreen";

    AwayHolds(StepOutController& stepOut, StageCharacter& character)
        : stepOut_(stepOut)
        , character_(character) {}

    // The activity hide rules that match the application in front now.
    void setActivityRules(const std::vector<std::string>& ruleIds);
    bool activityRulesActive() const { return !activityRules_.empty(); }
    void setFullscreen(bool filled);
    bool fullscreen() const { return fullscreen_; }

    // Lets go of the holds no longer wanted and takes the new ones; true when one was taken, so
    // that the character's own plans are interrupted.
    bool sync();
    // The away cycle was reset: nothing is held any more (what is wanted stays).
    void forget();
    bool holding(const std::string& reason) const { return held_.count(reason) > 0; }

private:
    std::set<std::string> wanted() const;

    StepOutController& stepOut_;
    StageCharacter& character_;
    std::vector<std::string> activityRules_;
    bool fullscreen_ = false;
    std::set<std::string> held_;
    bool changed_ = false; // what is wanted may differ from what is held
};

} // namespace tiko::ui
