#pragma once

#include "alarm_card.h"
#include "alarm_card_view.h"
#include "base/clock.h"
#include "card_deck.h"
#include "choice_sources.h"
#include "schedule_lists.h"
#include "ui/shared/page/random_source.h"
#include "ui/shared/page/timer_service.h"
#include "ui/shared/schedules/alarm_repository.h"
#include "ui/shared/schedules/local_time.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tiko::ui::schedule_editors {

struct AlarmSectionView {
    std::string title;
    std::vector<AlarmCardView> cards;
    std::optional<AlarmCardView> newCard;
    std::optional<Invitation> invitation; // while no new card is open
    std::optional<UndoOffer> undo;        // for a few seconds after a delete
    std::string note;
};

// The Alarms section while it is shown: one card per alarm of the page's list, and at most one
// new one. Every action redraws through the listeners (`subscribe`); `save`, `cancel`
// and `undoDelete` come with the deck.
class AlarmEditors : public CardDeck<AlarmCard, schedules::AlarmRepository> {
public:
    AlarmEditors(ScheduleLists& lists, schedules::AlarmRepository& repository, const Clock& clock,
                 TimerService& timers, const schedules::LocalTimeZone& zone, RandomSource& random,
                 ChoiceSources sources);

    AlarmSectionView view() const;
    // The avatar on the desktop changed (the pose choices follow it).
    void setOnScreenAvatar(std::string id);

    void setEnabled(const std::string& id, bool on);
    void setLabel(const std::string& id, std::string label);
    // Text that does not parse as a time of day is held in the field until it is corrected.
    void setTime(const std::string& id, std::string_view text);
    void setRepeatDaily(const std::string& id, bool daily);
    void setWarning(const std::string& id, int minutes);
    void setMessage(const std::string& id, std::string message);
    void setAvatar(const std::string& id, const std::string& value);
    void setPose(const std::string& id, const std::string& value);
    using CardDeck::remove;
    void openNewCard();

private:
    const Clock& clock_;
    const schedules::LocalTimeZone& zone_;
    RandomSource& random_;
    ChoiceSources sources_;
};

} // namespace tiko::ui::schedule_editors
