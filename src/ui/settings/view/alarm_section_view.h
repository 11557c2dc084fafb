#pragma once

#include "schedule_alarm_card.h"
#include "schedule_cards_section.h"
#include "ui/settings/schedules/alarm_editors.h"

class QLabel;

namespace tiko::ui::settings_view {

// The Alarms section: a card per alarm, the user's new one, and a note on the reminder pause.
class AlarmSectionView final
    : public ScheduleCardsSection<schedule_editors::AlarmEditors, AlarmCardWidget> {
public:
    explicit AlarmSectionView(ScheduleSectionDeps deps, QWidget* parent = nullptr);

private:
    std::unique_ptr<schedule_editors::AlarmEditors>
    makeEditors(schedule_editors::ChoiceSources sources) override;
    void drawLines(const schedule_editors::AlarmSectionView& view) override;

    QLabel* note_;
};

} // namespace tiko::ui::settings_view
