#pragma once

namespace tiko::ui {

// Runtime state that gates reactions and sleep. The runtime answers from its roam mode, its
// monitor transition and its reminder director.
class BehaviorConditions {
public:
    virtual ~BehaviorConditions() = default;
    // Roam mode "reminders-only": the character is kept at the screen edge.
    virtual bool remindersOnly() const = 0;
    virtual bool monitorTransitionActive() const = 0;
    virtual bool announcementShown() const = 0;
};

} // namespace tiko::ui
