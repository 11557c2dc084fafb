/*
 * Connects the Alarms section to its deck of cards. A setter finds its card by id through change()
 * and hands the new value to the matching AlarmCard method, adding the current time and zone where
 * a next occurrence must be worked out. view() draws the cards with alarmCardView() and the
 * choices kept in sources_.
 */
#include "alarm_editors.h"

#include <cmath>

namespace tiko::ui::schedule_editors {

AlarmEditors::AlarmEditors(ScheduleLists& lists, schedules::AlarmRepository& repository,
                           const Clock& clock, TimerService& timers,
                           const schedules::LocalTimeZone& zone, RandomSource& random,
                           ChoiceSources sources)
    : CardDeck(lists.alarms(), repository, lists, timers)
    , clock_(clock)
    , zone_(zone)
    , random_(random)
    , sources_(std::move(sources)) {}

AlarmSectionView AlarmEditors::view() const {
    AlarmSectionView v;
    v.title = "Alarms";
    // The lambda supplies sources_, which the card itself does not know.
    drawCards(v, [this](const AlarmCard& card) { return alarmCardView(card, sources_); },
              {"Add an alarm", "A time, and what to say when it comes round", "New alarm"});
    v.note = "Alarms still go off while reminders are paused. An alarm is a moment you asked "
             "for.";
    return v;
}

void AlarmEditors::setOnScreenAvatar(std::string id) {
    sources_.onScreenId = std::move(id);
    // No card has changed, but the pose choices on the cards are drawn from this avatar.
    redraw();
}

void AlarmEditors::setEnabled(const std::string& id, bool on) {
    // Captures by reference, here and in the setters below, so change() has to run the function
    // before it returns.
    change(id, [&](AlarmCard& c) { c.setEnabled(on, clock_.nowMs(), zone_); });
}

void AlarmEditors::setLabel(const std::string& id, std::string label) {
    // The label is moved out, so the function can serve one card, once.
    change(id, [&](AlarmCard& c) { c.setLabel(std::move(label)); });
}

void AlarmEditors::setTime(const std::string& id, std::string_view text) {
    change(id, [&](AlarmCard& c) { c.setTime(text, clock_.nowMs(), zone_); });
}

void AlarmEditors::setRepeatDaily(const std::string& id, bool daily) {
    change(id, [&](AlarmCard& c) { c.setRepeatDaily(daily); });
}

void AlarmEditors::setWarning(const std::string& id, int minutes) {
    change(id, [&](AlarmCard& c) { c.setWarning(minutes); });
}

void AlarmEditors::setMessage(const std::string& id, std::string message) {
    change(id, [&](AlarmCard& c) { c.setMessage(std::move(message)); });
}

void AlarmEditors::setAvatar(const std::string& id, const std::string& value) {
    change(id, [&](AlarmCard& c) { c.setAvatar(value); });
}

void AlarmEditors::setPose(const std::string& id, const std::string& value) {
    change(id, [&](AlarmCard& c) { c.setPose(value); });
}

void AlarmEditors::openNewCard() {
    // Scales the random number to a whole one: 0.5 gives 500000. makeNewAlarm() receives it along
    // with the current time.
    const auto random = static_cast<std::int64_t>(std::floor(random_.next() * 1'000'000));
    openNew(schedules::makeNewAlarm(clock_.nowMs(), random, zone_));
}

} // namespace tiko::ui::schedule_editors
