/*
 * Reports the matching hide rules to the ports only when the application key or the id list
 * differs from the last report, which is kept as one string such as "key:a,b".
 */
#include "hide_rules.h"

namespace tiko::ui {

void HideRuleAnnouncer::update(const std::vector<ActivityRule>& rules, const ActivityApp& app) {
    std::vector<std::string> ids = hideRuleIds(rules, app);
    std::string value = app.key + ":";
    for (std::size_t i = 0; i < ids.size(); ++i) {
        value += (i == 0 ? "" : ",") + ids[i];
    }
    if (value == announced_) {
        return;
    }
    announced_ = std::move(value);
    ids_ = std::move(ids);
    ports_.onActivityHideRules(ids_, app.key);
}

void HideRuleAnnouncer::clear() {
    // Emptied even when no rule was in force, so the next update announces even for the same
    // application.
    announced_.clear();
    if (!ids_.empty()) {
        ids_.clear();
        ports_.onActivityHideRules({}, "");
    }
}

} // namespace tiko::ui
