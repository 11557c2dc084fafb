#pragma once

#include "editor_card.h"
#include "ui/shared/schedules/reminder.h"

#include <cstdint>
#include <string>

namespace tiko::ui::schedule_editors {

enum class ReminderField { Enabled, Title, Message, Interval, Avatar, Pose };

// A reminder's editor card and what the user can change on it.
class ReminderCard : public EditorCard<schedules::Reminder, ReminderField> {
public:
    using EditorCard::EditorCard;

    // Only the user's own reminders are renamed, reworded or deleted.
    bool isCustom() const { return working().kind == "custom"; }
    // The title, or "Unnamed reminder" while it is blank: headings and the controls' names
    // always say something.
    static std::string shownName(const schedules::Reminder& reminder);
    // A blank name, a time or text that is no value yet, or a new message too long for the
    // bubble keeps the card from being saved.
    bool savable() const;

    // The schedule stays as it is either way.
    void setEnabled(bool on);
    // A name or message too long for the bubble is refused (see text_room.h).
    void setTitle(std::string title);
    void setMessage(std::string message);
    // A new interval starts the cycle again from the moment it was chosen.
    void setInterval(double minutes, std::int64_t nowMs);
    // The empty value: whoever is on screen.
    void setAvatar(const std::string& value);
    // The empty value ("Default") stores "wave".
    void setPose(const std::string& value);
};

} // namespace tiko::ui::schedule_editors
