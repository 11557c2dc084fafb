#pragma once

#include "activity_rules.h"
#include "pose_rule_firing.h"

#include <cstdint>
#include <optional>

namespace tiko::ui {

// One visit of an application in front, from its arrival until another application or category
// takes its place, and the rules it sets off: "opened-now" on arrival, "long-focus" once after
// the streak length, "playing-media" once, and "closed" on leaving if it was used.
class AppVisits {
public:
    // Time in front before leaving an application counts as closing it.
    static constexpr double kUsedSeconds = 15;

    explicit AppVisits(PoseRuleFiring& firing)
        : firing_(firing) {}

    // One poll's look at the application in front, `stepSeconds` after the last.
    void observe(const ActivityApp& app, bool mediaPlaying, double stepSeconds,
                 double longFocusSeconds, const RulesInForce& rules, std::int64_t nowMs);

    // The comment streak reached its length: the long-focus rules fire for `app`, unless they
    // already did during this visit.
    void streakReached(const ActivityApp& app, const RulesInForce& rules, std::int64_t nowMs);

    // Nothing is tracked any more; the next application arrives fresh.
    void reset() { visit_.reset(); }

private:
    struct Visit {
        ActivityApp app;
        double focusSeconds = 0;
        bool mediaFired = false;
        bool longFocusFired = false;
    };

    void arrive(const ActivityApp& app, double stepSeconds, const RulesInForce& rules,
                std::int64_t nowMs);

    PoseRuleFiring& firing_;
    std::optional<Visit> visit_;
};

} // namespace tiko::ui
