/*
 * Turns an alarm card into the texts, values and choices its rows are drawn with. It reads the
 * working copy, so unsaved changes show, and consults the stored alarm only to judge the room left
 * for the name and message. It changes nothing on the card, so a later change needs a new view.
 */
#include "alarm_card_view.h"

#include "avatar_choices.h"
#include "field_checks.h"
#include "pose_choices.h"
#include "status_texts.h"
#include "text_room.h"
#include "ui/shared/schedules/time_of_day.h"

namespace tiko::ui::schedule_editors {

AlarmCardView alarmCardView(const AlarmCard& card, const ChoiceSources& sources) {
    const schedules::Alarm& a = card.working();
    // Also goes into the accessible names, so an alarm with a blank name still reads well: "Repeat
    // Alarm daily".
    const std::string name = AlarmCard::shownName(a);
    const std::string pose = a.animation.value_or("");
    AlarmCardView v;
    v.frame = cardFrame(card, {name, "New alarm", alarmStatus(a), "Save alarm", true});
    v.whatFor = textField("What for", "", a.label, "Standup", "Alarm name");
    describeRoom(v.whatFor, card.stored().label, kNameRoom, card.refused(AlarmField::Label),
                 "That is as long as a name can be", false);
    // Comes after describeRoom(), so that this note stands whatever was set there.
    if (isBlank(a.label)) {
        // The literal is split because 'A' is a hexadecimal digit: joined up, the escape before it
        // would swallow it.
        v.whatFor.note = "Left empty, it is called \xE2\x80\x9C"
                         "Alarm\xE2\x80\x9D";
    }
    // Null unless the field holds text that did not parse. That text is then shown in place of the
    // alarm's time, so a redraw does not wipe out what the user is still correcting.
    const std::string* typedTime = card.held(AlarmField::Time);
    v.at = textField("At", a.repeatDaily ? "Every day" : "The next time this comes round",
                     typedTime ? *typedTime : schedules::formatTimeOfDay(a.atMinutes), "",
                     "Alarm time");
    if (typedTime) {
        v.at.problem = "Use a time like 07:30";
    }
    v.repeatDaily = {"Repeat daily",
                     a.repeatDaily ? "" : "Off: it goes off once, then switches itself off",
                     a.repeatDaily, "Repeat " + name + " daily"};
    v.warning = {"Warn me", "A first visit this long before the alarm itself", warningChoices(),
                 a.leadMinutes, name + " warning"};
    v.message = textField("Message", "What it says. Left empty, it says the name above", a.message,
                          alarmMessagePlaceholder(a.label), "Alarm message");
    describeRoom(v.message, card.stored().message, kMessageRoom, card.refused(AlarmField::Message),
                 "The bubble has no room for more", true);
    v.avatar = {"Avatar", "Who delivers it", avatarChoices(sources.avatars),
                a.avatarId.value_or(""), name + " avatar"};
    // The poses on offer depend on the alarm's avatar and the one on screen, so a change of either
    // calls for a fresh view.
    v.pose = {"Pose", "What the companion does when the alarm fires",
              poseChoices(sources.avatars, a.avatarId, sources.onScreenId, pose), pose,
              name + " pose"};
    return v;
}

} // namespace tiko::ui::schedule_editors
