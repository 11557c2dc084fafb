/*
 * Runs the reminders section on top of the shared deck. A change to a card looks it up by id,
 * edits its working copy and tells the listeners, after which `view` gives the new state; an
 * unknown id changes nothing. Edits reach the table only through the deck's `save`.
 */
#include "reminder_editors.h"

#include <algorithm>
#include <cmath>

namespace tiko::ui::schedule_editors {

// The deck is built first: it makes the cards and starts following the list before the members
// below exist, and uses none of them.
ReminderEditors::ReminderEditors(ScheduleLists& lists, schedules::ReminderRepository& repository,
                                 const Clock& clock, TimerService& timers, RandomSource& random,
                                 ChoiceSources sources)
    : CardDeck(lists.reminders(), repository, lists, timers)
    , clock_(clock)
    , random_(random)
    , sources_(std::move(sources)) {}

ReminderSectionView ReminderEditors::view() const {
    ReminderSectionView v;
    v.title = "Reminders";
    // Counts records, not cards on show, so the line stays while a first new card is open but
    // unsaved.
    if (recordCount() == 0) {
        v.emptyLine = "No reminders yet.";
    }
    drawCards(v, [this](const ReminderCard& card) { return reminderCardView(card, sources_); },
              {"Add a reminder", "Your own message, on your own schedule", "New reminder"});
    return v;
}

void ReminderEditors::setOnScreenAvatar(std::string id) {
    sources_.onScreenId = std::move(id);
    redraw();
}

void ReminderEditors::setEnabled(const std::string& id, bool on) {
    change(id, [&](ReminderCard& c) { c.setEnabled(on); });
}

void ReminderEditors::setTitle(const std::string& id, std::string title) {
    change(id, [&](ReminderCard& c) { c.setTitle(std::move(title)); });
}

void ReminderEditors::setMessage(const std::string& id, std::string message) {
    change(id, [&](ReminderCard& c) { c.setMessage(std::move(message)); });
}

void ReminderEditors::setInterval(const std::string& id, double minutes) {
    change(id, [&](ReminderCard& c) { c.setInterval(minutes, clock_.nowMs()); });
}

void ReminderEditors::setAvatar(const std::string& id, const std::string& value) {
    change(id, [&](ReminderCard& c) { c.setAvatar(value); });
}

void ReminderEditors::setPose(const std::string& id, const std::string& value) {
    change(id, [&](ReminderCard& c) { c.setPose(value); });
}

void ReminderEditors::remove(const std::string& id) {
    const auto& all = cards();
    // Only saved cards are searched: a new one has no row to delete and goes away through
    // `cancel`.
    const bool custom = std::any_of(all.begin(), all.end(), [&](const ReminderCard& c) {
        return c.id() == id && c.isCustom();
    });
    if (custom) {
        CardDeck::remove(id);
    }
}

void ReminderEditors::openNewCard() {
    // Scaled to a whole number, so 0.25 becomes 250000. If a new card is already open, `openNew`
    // drops this record and the open card keeps its edits.
    const auto random = static_cast<std::int64_t>(std::floor(random_.next() * 1'000'000));
    openNew(schedules::makeCustomReminder(clock_.nowMs(), random));
}

} // namespace tiko::ui::schedule_editors
