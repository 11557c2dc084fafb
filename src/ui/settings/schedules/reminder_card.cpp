/*
 * Turns what the user does on a reminder card into edits, each a small function that `EditorCard`
 * lays on the stored record at once and again on the fresh row when the card is saved. An edit
 * therefore captures finished values and writes only its own fields. Text that does not pass its
 * check is refused instead, and the working copy stays as it was.
 */
#include "reminder_card.h"

#include "text_room.h"

#include <cmath>

namespace tiko::ui::schedule_editors {

using schedules::Reminder;

void ReminderCard::setEnabled(bool on) {
    edit(ReminderField::Enabled, [on](Reminder& r) { r.enabled = on; });
}

std::string ReminderCard::shownName(const Reminder& reminder) {
    return isBlank(reminder.title) ? "Unnamed reminder" : reminder.title;
}

bool ReminderCard::savable() const {
    const Reminder& r = working();
    if (holdsText() || (isCustom() && isBlank(r.title))) {
        return false;
    }
    return savableText(r.message, stored().message, kMessageRoom) &&
           savableText(r.title, stored().title, kNameRoom);
}

void ReminderCard::setTitle(std::string title) {
    if (!isCustom()) {
        return;
    }
    if (!acceptable(title, working().title, kNameRoom)) {
        refuse(ReminderField::Title);
        return;
    }
    // The edit can run many times, so it copies its captured title into the record and keeps its
    // own.
    edit(ReminderField::Title, [title = std::move(title)](Reminder& r) { r.title = title; });
}

void ReminderCard::setMessage(std::string message) {
    if (!isCustom()) {
        return;
    }
    if (!acceptable(message, working().message, kMessageRoom)) {
        refuse(ReminderField::Message);
        return;
    }
    edit(ReminderField::Message,
         [message = std::move(message)](Reminder& r) { r.message = message; });
}

void ReminderCard::setInterval(double minutes, std::int64_t nowMs) {
    // Picking the interval the card already has must not restart its cycle.
    if (minutes == working().intervalMinutes) {
        return;
    }
    // Worked out now, not inside the edit, so that saving later does not shift it: 5 minutes gives
    // `nowMs` + 300000 however long the card stays open.
    const std::int64_t next = nowMs + std::llround(minutes * 60'000.0);
    edit(ReminderField::Interval, [minutes, next](Reminder& r) {
        r.intervalMinutes = minutes;
        r.nextTrigger = next;
    });
}

void ReminderCard::setAvatar(const std::string& value) {
    std::optional<std::string> avatar;
    if (!value.empty()) {
        avatar = value;
    }
    edit(ReminderField::Avatar, [avatar](Reminder& r) { r.avatarId = avatar; });
}

void ReminderCard::setPose(const std::string& value) {
    const std::string pose = value.empty() ? "wave" : value;
    edit(ReminderField::Pose, [pose](Reminder& r) { r.animation = pose; });
}

} // namespace tiko::ui::schedule_editors
