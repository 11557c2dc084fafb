/*
 * Draws one reminder card from its working copy, so unsaved edits show at once; the stored texts
 * go along for the length checks. The kind of reminder decides between editable fields and a
 * quoted message, and the switch decides whether the interval, avatar and pose rows are there at
 * all.
 */
#include "reminder_card_view.h"

#include "avatar_choices.h"
#include "field_checks.h"
#include "pose_choices.h"
#include "status_texts.h"
#include "text_room.h"

namespace tiko::ui::schedule_editors {

ReminderCardView reminderCardView(const ReminderCard& card, const ChoiceSources& sources) {
    const schedules::Reminder& r = card.working();
    const std::string name = ReminderCard::shownName(r);
    ReminderCardView v;
    // The last value keeps the Delete button off built-in reminders; `cardFrame` also hides it on
    // a new card.
    v.frame = cardFrame(
        card, {name, "New reminder", reminderStatus(r), "Save reminder", card.isCustom()});
    if (card.isCustom()) {
        v.name = textField("Name", "", r.title, "", "Reminder name");
        describeRoom(*v.name, card.stored().title, kNameRoom, card.refused(ReminderField::Title),
                     "That is as long as a name can be", false);
        // Comes after `describeRoom` to replace whatever that said, since a blank name alone keeps
        // a custom reminder from being saved.
        if (isBlank(r.title)) {
            v.name->problem = "Give this reminder a name";
        }
        v.message = textField("Message", "", r.message, "", "Reminder message");
        describeRoom(*v.message, card.stored().message, kMessageRoom,
                     card.refused(ReminderField::Message), "The bubble has no room for more", true);
    } else {
        // Between curly double quotes, U+201C and U+201D.
        v.quotedMessage = "\xE2\x80\x9C" + r.message + "\xE2\x80\x9D";
    }
    if (r.enabled) {
        v.every = SliderControl{"Every",
                                r.intervalMinutes,
                                5,
                                180,
                                5,
                                minutesText(r.intervalMinutes) + " min",
                                name + " interval"};
        // A reminder without an avatar selects the empty value, the entry for whoever is on
        // screen; `setAvatar` turns that value back into none.
        v.avatar = ChoiceControl{"Avatar", "Who delivers this one", avatarChoices(sources.avatars),
                                 r.avatarId.value_or(""), name + " avatar"};
        v.pose =
            ChoiceControl{"Pose", "What the companion does when this fires",
                          poseChoices(sources.avatars, r.avatarId, sources.onScreenId, r.animation),
                          r.animation, name + " pose"};
    }
    return v;
}

} // namespace tiko::ui::schedule_editors
