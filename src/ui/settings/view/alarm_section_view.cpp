/*
 * Supplies the alarm-specific parts of the shared card section: makeEditors() builds the alarm
 * editors from the section's dependencies, and drawLines() refreshes the muted note that the
 * constructor adds to below().
 */
#include "alarm_section_view.h"

#include "widget_parts.h"

#include <QLabel>

namespace tiko::ui::settings_view {

// The dependencies are moved into the base, so later code reads them through deps().
AlarmSectionView::AlarmSectionView(ScheduleSectionDeps deps, QWidget* parent)
    : ScheduleCardsSection(std::move(deps), QStringLiteral("Alarms"), parent)
    , note_(plainLabel(this)) {
    note_->setProperty("role", "muted");
    note_->setWordWrap(true);
    below()->addWidget(note_);
}

std::unique_ptr<schedule_editors::AlarmEditors>
AlarmSectionView::makeEditors(schedule_editors::ChoiceSources sources) {
    return std::make_unique<schedule_editors::AlarmEditors>(
        deps().lists, deps().alarms, deps().clock, deps().timers, deps().zone, deps().random,
        std::move(sources));
}

void AlarmSectionView::drawLines(const schedule_editors::AlarmSectionView& view) {
    note_->setText(qtText(view.note));
}

} // namespace tiko::ui::settings_view
