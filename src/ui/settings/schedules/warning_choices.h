#pragma once

#include <string>
#include <vector>

namespace tiko::ui::schedule_editors {

struct WarningChoice {
    int minutes = 0;
    std::string label;
    bool operator==(const WarningChoice&) const = default;
};

// 0, 2, 5, 10, 15 and 30 minutes: "Not at all", then "{n} minutes before".
const std::vector<WarningChoice>& warningChoices();

} // namespace tiko::ui::schedule_editors
