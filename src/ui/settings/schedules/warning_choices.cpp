/*
 * Builds the list of warning times on the first call and keeps it, so callers share one vector and
 * the reference stays valid.
 */
#include "warning_choices.h"

namespace tiko::ui::schedule_editors {

const std::vector<WarningChoice>& warningChoices() {
    static const std::vector<WarningChoice> choices = [] {
        std::vector<WarningChoice> out = {{0, "Not at all"}};
        for (const int n : {2, 5, 10, 15, 30}) {
            out.push_back({n, std::to_string(n) + " minutes before"});
        }
        return out;
    }();
    return choices;
}

} // namespace tiko::ui::schedule_editors
