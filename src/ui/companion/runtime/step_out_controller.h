#pragma once

#include "stage_character.h"
#include "ui/companion/edges/away_cycle.h"

#include <optional>
#include <string>

namespace tiko::ui {

// The character stepping out through a screen edge and coming back: on the visit timer, or
// from the tray or the settings window. The cycle decides the stages; this moves and animates
// the character through them.
class StepOutController {
public:
    explicit StepOutController(StageCharacter& character)
        : character_(character) {}

    void configure(const AwayConfig& config) { cycle_.setConfig(config); }
    void reset() { cycle_.reset(); }

    bool isAway() const { return cycle_.isAway(); }
    bool isMoving() const { return cycle_.isTransitioning(); }
    // Away, or on the way out: asking again brings it back.
    bool isOutOrLeaving() const { return cycle_.isAway() || cycle_.isLeaving(); }
    std::optional<Entrance> entrance() const { return cycle_.entrance(); }
    const AwayCycle& cycle() const { return cycle_; }

    // Leaves now from where the character stands, for `seconds`.
    void stepOut(double seconds);
    void returnNow() { cycle_.returnNow(); }
    // Keeps the character away for a reason (leaving now if it is on screen), until released.
    void hold(const std::string& reason);
    void release(const std::string& reason) { cycle_.releaseAway(reason); }

    // While away: the away time runs (an announcement meanwhile comes by an edge visit).
    void advanceAway(double dt);
    // While on the way out or back in: places, turns and animates the character.
    void advanceMoving(double dt);
    // While on screen: the visit time runs; true when the character has just begun to leave.
    bool advanceVisible(double dt, bool leavingAllowed);

private:
    bool advance(double dt, bool leavingAllowed);

    StageCharacter& character_;
    AwayCycle cycle_;
};

} // namespace tiko::ui
