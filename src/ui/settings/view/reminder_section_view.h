#pragma once

#include "schedule_cards_section.h"
#include "schedule_reminder_card.h"
#include "ui/settings/schedules/reminder_editors.h"

class QLabel;

namespace tiko::ui::settings_view {

// The Reminders section: a card per reminder, and the user's new one.
class ReminderSectionView final
    : public ScheduleCardsSection<schedule_editors::ReminderEditors, ReminderCardWidget> {
public:
    explicit ReminderSectionView(ScheduleSectionDeps deps, QWidget* parent = nullptr);

private:
    std::unique_ptr<schedule_editors::ReminderEditors>
    makeEditors(schedule_editors::ChoiceSources sources) override;
    void drawLines(const schedule_editors::ReminderSectionView& view) override;

    QLabel* empty_;
};

} // namespace tiko::ui::settings_view
