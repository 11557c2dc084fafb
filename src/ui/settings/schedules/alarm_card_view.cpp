/*
 * Maps an alarm card's working copy to the texts, choices and states of its rows, so unsaved edits
 * show at once. Nothing is written back, and the result is a snapshot that has to be built again
 * after a change. An avatar or pose that is not set becomes the empty value, the reverse of what
 * the card's setters do.
 */
#include "alarm_card_view.h"

#include "avatar_choices.h"
#include "pose_choices.h"
#include "status_texts.h"
#include "ui/shared/schedules/time_of_day.h"

namespace tiko::ui::schedule_editors {

AlarmCardView alarmCardView(const AlarmCard& card, const ChoiceSources& sources) {
    const schedules::Alarm& a = card.working();
    const std::string pose = a.animation.value_or("");
    AlarmCardView v;
    // The final true permits deletion, yet cardFrame still hides the delete button on a new card.
    v.frame = cardFrame(card, {a.label, "New alarm", alarmStatus(a), "Save alarm", true});
    v.whatFor = {"What for", "", a.label, "Standup", "Alarm name"};
    v.at = {"At", a.repeatDaily ? "Every day" : "The next time this comes round",
            schedules::formatTimeOfDay(a.atMinutes), "", "Alarm time"};
    v.repeatDaily = {"Repeat daily",
                     a.repeatDaily ? "" : "Off: it goes off once, then switches itself off",
                     a.repeatDaily, "Repeat " + a.label + " daily"};
    v.warning = {"Warn me", "A first visit this long before the alarm itself", warningChoices(),
                 a.leadMinutes, a.label + " warning"};
    v.message = {"Message", "What it says. Left empty, it says the name above", a.message,
                 alarmMessagePlaceholder(a.label), "Alarm message"};
    v.avatar = {"Avatar", "Who delivers it", avatarChoices(sources.avatars),
                a.avatarId.value_or(""), a.label + " avatar"};
    // Depends on the avatar chosen in this card, so editing the avatar can change this row too.
    v.pose = {"Pose", "What the companion does when the alarm fires",
              poseChoices(sources.avatars, a.avatarId, sources.onScreenId, pose), pose,
              a.label + " pose"};
    return v;
}

} // namespace tiko::ui::schedule_editors
