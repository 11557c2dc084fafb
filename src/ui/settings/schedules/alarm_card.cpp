/*
 * Applies the user's changes to an alarm's working copy. A setter checks or converts its input,
 * then either passes edit() a function that changes the alarm, or leaves the alarm alone and marks
 * the field through refuse() or hold(). Changes that affect when the alarm or its warning is due
 * also reset the trigger or warning state in the same edit, so that the two never disagree.
 */
#include "alarm_card.h"

#include "status_texts.h"
#include "text_room.h"
#include "ui/shared/schedules/time_of_day.h"

#include <optional>

namespace tiko::ui::schedule_editors {
namespace {

using schedules::Alarm;

// The choice lists use an empty value for "none chosen", while the alarm stores no value at all.
// alarmCardView() turns it back with value_or("").
std::optional<std::string> noneWhenEmpty(const std::string& value) {
    return value.empty() ? std::nullopt : std::optional<std::string>(value);
}

} // namespace

std::string AlarmCard::shownName(const Alarm& alarm) {
    return alarmName(alarm.label);
}

// Room is judged against the stored texts, whereas the setters compare with the working ones.
bool AlarmCard::savable() const {
    const Alarm& a = working();
    return !holdsText() && savableText(a.label, stored().label, kNameRoom) &&
           savableText(a.message, stored().message, kMessageRoom);
}

void AlarmCard::setEnabled(bool on, std::int64_t nowMs, const schedules::LocalTimeZone& zone) {
    if (!on) {
        edit(AlarmField::Enabled, [](Alarm& a) { a.enabled = false; });
        return;
    }
    // Switching off leaves nextTrigger as it was, so it may lie in the past by now. For an alarm
    // at 07:30 switched on at 08:00, this gives tomorrow's 07:30.
    const std::int64_t next = schedules::nextOccurrence(working().atMinutes, nowMs, zone);
    edit(AlarmField::Enabled, [next](Alarm& a) {
        a.enabled = true;
        a.nextTrigger = next;
        a.leadDone = false;
    });
}

void AlarmCard::setLabel(std::string label) {
    if (!acceptable(label, working().label, kNameRoom)) {
        refuse(AlarmField::Label);
        return;
    }
    edit(AlarmField::Label, [label = std::move(label)](Alarm& a) { a.label = label; });
}

void AlarmCard::setTime(std::string_view text, std::int64_t nowMs,
                        const schedules::LocalTimeZone& zone) {
    const std::optional<int> minutes = schedules::parseTimeOfDay(text);
    if (!minutes) {
        // The text is kept as typed and atMinutes stays untouched; savable() is false while it is
        // held.
        hold(AlarmField::Time, std::string(text));
        return;
    }
    const std::int64_t next = schedules::nextOccurrence(*minutes, nowMs, zone);
    // "07:30" gives 450 minutes after midnight. The enabled flag is not touched, so setting a time
    // does not switch an alarm on.
    edit(AlarmField::Time, [at = *minutes, next](Alarm& a) {
        a.atMinutes = at;
        a.nextTrigger = next;
        a.leadDone = false;
    });
}

void AlarmCard::setRepeatDaily(bool daily) {
    edit(AlarmField::RepeatDaily, [daily](Alarm& a) { a.repeatDaily = daily; });
}

void AlarmCard::setWarning(int minutes) {
    // nextTrigger stays: only the warning moves, not the alarm.
    edit(AlarmField::Warning, [minutes](Alarm& a) {
        a.leadMinutes = minutes;
        a.leadDone = false;
    });
}

void AlarmCard::setMessage(std::string message) {
    if (!acceptable(message, working().message, kMessageRoom)) {
        refuse(AlarmField::Message);
        return;
    }
    edit(AlarmField::Message, [message = std::move(message)](Alarm& a) { a.message = message; });
}

void AlarmCard::setAvatar(const std::string& value) {
    edit(AlarmField::Avatar, [avatar = noneWhenEmpty(value)](Alarm& a) { a.avatarId = avatar; });
}

void AlarmCard::setPose(const std::string& value) {
    edit(AlarmField::Pose, [pose = noneWhenEmpty(value)](Alarm& a) { a.animation = pose; });
}

} // namespace tiko::ui::schedule_editors
