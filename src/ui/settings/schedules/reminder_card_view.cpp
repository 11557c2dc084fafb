/*
 * Turns a card's working reminder into the controls to draw. The frame is always filled; custom
 * reminders get editable name and message rows where others get a quoted message, and a paused
 * reminder has no interval, avatar or pose row.
 */
#include "reminder_card_view.h"

#include "avatar_choices.h"
#include "pose_choices.h"
#include "status_texts.h"

namespace tiko::ui::schedule_editors {

ReminderCardView reminderCardView(const ReminderCard& card, const ChoiceSources& sources) {
    const schedules::Reminder& r = card.working();
    ReminderCardView v;
    v.frame = cardFrame(
        card, {r.title, "New reminder", reminderStatus(r), "Save reminder", card.isCustom()});
    if (card.isCustom()) {
        v.name = TextControl{"Name", "", r.title, "", "Reminder name"};
        v.message = TextControl{"Message", "", r.message, "", "Reminder message"};
    } else {
        // Between curly double quotes, U+201C and U+201D.
        v.quotedMessage = "\xE2\x80\x9C" + r.message + "\xE2\x80\x9D";
    }
    if (r.enabled) {
        // The slider runs from 5 to 180 in steps of 5, while its text is made from the stored
        // minutes, so 45 reads "45 min".
        v.every = SliderControl{"Every",
                                r.intervalMinutes,
                                5,
                                180,
                                5,
                                minutesText(r.intervalMinutes) + " min",
                                r.title + " interval"};
        v.avatar = ChoiceControl{"Avatar", "Who delivers this one", avatarChoices(sources.avatars),
                                 r.avatarId.value_or(""), r.title + " avatar"};
        // The current animation goes in twice: poseChoices adds it when absent, so the selected
        // value has an entry to match.
        v.pose =
            ChoiceControl{"Pose", "What the companion does when this fires",
                          poseChoices(sources.avatars, r.avatarId, sources.onScreenId, r.animation),
                          r.animation, r.title + " pose"};
    }
    return v;
}

} // namespace tiko::ui::schedule_editors
