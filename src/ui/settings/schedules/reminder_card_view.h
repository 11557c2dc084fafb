#pragma once

#include "card_frame.h"
#include "choice_sources.h"
#include "editor_controls.h"
#include "reminder_card.h"

#include <optional>
#include <string>

namespace tiko::ui::schedule_editors {

// A reminder card as it is drawn; rows that do not apply are absent.
struct ReminderCardView {
    CardFrame frame;
    std::optional<TextControl> name;          // custom reminders
    std::optional<TextControl> message;       // custom reminders
    std::optional<std::string> quotedMessage; // built-in reminders, read-only
    std::optional<SliderControl> every;       // while enabled
    std::optional<ChoiceControl> avatar;      // while enabled
    std::optional<ChoiceControl> pose;        // while enabled
};

ReminderCardView reminderCardView(const ReminderCard& card, const ChoiceSources& sources);

} // namespace tiko::ui::schedule_editors
