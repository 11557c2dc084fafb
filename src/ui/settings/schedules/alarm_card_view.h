#pragma once

#include "alarm_card.h"
#include "card_frame.h"
#include "choice_sources.h"
#include "editor_controls.h"
#include "warning_choices.h"

#include <optional>
#include <string>
#include <vector>

namespace tiko::ui::schedule_editors {

struct WarningControl {
    std::string label;
    std::string hint;
    std::vector<WarningChoice> entries;
    int selected = 0; // minutes
    std::string accessibleName;
};

// An alarm card as it is drawn: every row, whether the alarm is on or off.
struct AlarmCardView {
    CardFrame frame;
    TextControl whatFor;
    TextControl at; // "HH:MM"
    SwitchControl repeatDaily;
    WarningControl warning;
    TextControl message;
    ChoiceControl avatar;
    ChoiceControl pose;
};

AlarmCardView alarmCardView(const AlarmCard& card, const ChoiceSources& sources);

} // namespace tiko::ui::schedule_editors
