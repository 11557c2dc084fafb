#pragma once

#include "stage_character.h"
#include "ui/companion/edges/reminder_visit.h"

#include <functional>
#include <optional>

namespace tiko::ui {

// A character hidden at a screen edge (roam mode "reminders-only", or away on a step-out)
// coming on stage for an announcement: it peeks in, steps inside, presents, and slips out.
class EdgeVisitController {
public:
    // `swapBack` puts the chosen avatar back once the visit is over, when another one came.
    EdgeVisitController(StageCharacter& character, std::function<void()> swapBack)
        : character_(character)
        , swapBack_(std::move(swapBack)) {}

    // Starts a visit through `side` and puts the character there at once.
    void start(EdgeSide side);
    // The announcement is already being presented: stand inside the edge now.
    void presentNow(EdgeSide side);
    void leave() { visit_.leave(); }
    void reset();

    bool hidden() const { return visit_.stage() == VisitStage::Hidden; }
    bool presenting() const { return visit_.stage() == VisitStage::Present; }
    std::optional<Entrance> entrance() const { return visit_.entrance(); }
    const ReminderVisit& visit() const { return visit_; }

    void update(double dt);

private:
    void stage(bool changed);

    StageCharacter& character_;
    std::function<void()> swapBack_;
    ReminderVisit visit_;
    bool wasOnStage_ = false;
};

} // namespace tiko::ui
