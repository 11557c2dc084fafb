#pragma once

#include "activity_ports.h"
#include "activity_rules.h"

#include <string>
#include <vector>

namespace tiko::ui {

// Tells the runtime which hide rules hold for the application in front, each time that set or
// the application changes.
class HideRuleAnnouncer {
public:
    explicit HideRuleAnnouncer(ActivityPorts& ports)
        : ports_(ports) {}

    void update(const std::vector<ActivityRule>& rules, const ActivityApp& app);
    // No application can be named: hidden rules no longer hold, so the character comes back.
    void clear();
    // The next update announces its rules again, changed or not.
    void refresh() { announced_.clear(); }

private:
    ActivityPorts& ports_;
    std::string announced_; // "{key}:{ids}"
    std::vector<std::string> ids_;
};

} // namespace tiko::ui
