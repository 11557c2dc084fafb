/*
 * Turns the activity rules and full-screen state into named holds on the away cycle. The setters
 * only record what is wanted; sync() compares that with held_ and applies the difference.
 */
#include "away_holds.h"

namespace tiko::ui {

void AwayHolds::setActivityRules(const std::vector<std::string>& ruleIds) {
    changed_ = changed_ || ruleIds != activityRules_;
    activityRules_ = ruleIds;
}

void AwayHolds::setFullscreen(bool filled) {
    changed_ = changed_ || filled != fullscreen_;
    fullscreen_ = filled;
}

// Nothing is released here, but marking a change makes the next sync() take every wanted hold
// again.
void AwayHolds::forget() {
    held_.clear();
    changed_ = true;
}

std::set<std::string> AwayHolds::wanted() const {
    std::set<std::string> reasons;
    for (const std::string& id : activityRules_) {
        reasons.insert("activity:" + id);
    }
    if (fullscreen_) {
        reasons.insert(kFullscreen);
    }
    return reasons;
}

bool AwayHolds::sync() {
    if (!changed_) {
        return false;
    }
    changed_ = false;
    const std::set<std::string> want = wanted();
    for (auto it = held_.begin(); it != held_.end();) {
        if (want.count(*it) == 0) {
            stepOut_.release(*it);
            it = held_.erase(it);
        } else {
            ++it;
        }
    }
    bool taken = false;
    for (const std::string& reason : want) {
        if (!held_.insert(reason).second) {
            continue;
        }
        // The character is stopped once, before the first new hold. Going from an activity hold to
        // full screen returns true; merely releasing holds returns false.
        if (!taken) {
            character_.stop();
            character_.passClicksThrough();
            taken = true;
        }
        stepOut_.hold(reason);
    }
    return taken;
}

} // namespace tiko::ui
