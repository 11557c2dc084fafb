#pragma once

#include "editor_card.h"
#include "ui/shared/schedules/alarm.h"
#include "ui/shared/schedules/local_time.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tiko::ui::schedule_editors {

enum class AlarmField { Enabled, Label, Time, RepeatDaily, Warning, Message, Avatar, Pose };

// An alarm's editor card and what the user can change on it.
class AlarmCard : public EditorCard<schedules::Alarm, AlarmField> {
public:
    using EditorCard::EditorCard;

    // The label trimmed, or "Alarm" while it is blank, as the companion says it: an alarm may
    // be left without a name, and is then called what a new one is called.
    static std::string shownName(const schedules::Alarm& alarm);
    // A time that does not parse, or a new label or message too long for the bubble, keeps the
    // card from being saved.
    bool savable() const;

    // Switching on sets the alarm for the next time its minute comes round from now, warning
    // pending again; switching off changes nothing else.
    void setEnabled(bool on, std::int64_t nowMs, const schedules::LocalTimeZone& zone);
    // A label or message too long for the bubble is refused (see text_room.h).
    void setLabel(std::string label);
    // A time that parses sets the alarm for its next occurrence from now; any other text is
    // held in the field, and the alarm keeps its time, until it is corrected.
    void setTime(std::string_view text, std::int64_t nowMs, const schedules::LocalTimeZone& zone);
    void setRepeatDaily(bool daily);
    // A new warning length makes the warning pending again.
    void setWarning(int minutes);
    void setMessage(std::string message);
    // The empty value: whoever is on screen.
    void setAvatar(const std::string& value);
    // The empty value ("Default") stores none, which rings with "surprised".
    void setPose(const std::string& value);
};

} // namespace tiko::ui::schedule_editors
