#pragma once

#include "base/clock.h"
#include "card_deck.h"
#include "choice_sources.h"
#include "reminder_card.h"
#include "reminder_card_view.h"
#include "schedule_lists.h"
#include "ui/shared/page/random_source.h"
#include "ui/shared/page/timer_service.h"
#include "ui/shared/schedules/reminder_repository.h"

#include <optional>
#include <string>
#include <vector>

namespace tiko::ui::schedule_editors {

struct ReminderSectionView {
    std::string title;
    std::optional<std::string> emptyLine; // while the page holds no reminder
    std::vector<ReminderCardView> cards;
    std::optional<ReminderCardView> newCard;
    std::optional<Invitation> invitation; // while no new card is open
    std::optional<UndoOffer> undo;        // for a few seconds after a delete
};

// The Reminders section while it is shown: one card per reminder of the page's list, and at
// most one new one. Every action redraws through the listeners (`subscribe`); `save`,
// `cancel` and `undoDelete` come with the deck.
class ReminderEditors : public CardDeck<ReminderCard, schedules::ReminderRepository> {
public:
    ReminderEditors(ScheduleLists& lists, schedules::ReminderRepository& repository,
                    const Clock& clock, TimerService& timers, RandomSource& random,
                    ChoiceSources sources);

    ReminderSectionView view() const;
    // The avatar on the desktop changed (the pose choices follow it).
    void setOnScreenAvatar(std::string id);

    void setEnabled(const std::string& id, bool on);
    void setTitle(const std::string& id, std::string title);
    void setMessage(const std::string& id, std::string message);
    void setInterval(const std::string& id, double minutes);
    void setAvatar(const std::string& id, const std::string& value);
    void setPose(const std::string& id, const std::string& value);
    // The user's own reminders only.
    void remove(const std::string& id);
    void openNewCard();

private:
    const Clock& clock_;
    RandomSource& random_;
    ChoiceSources sources_;
};

} // namespace tiko::ui::schedule_editors
