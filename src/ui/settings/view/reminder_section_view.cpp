/*
 * Supplies what the reminders list adds to the shared card section: the editors object, built from
 * the section's dependencies, and a muted line above the cards that is visible only while the view
 * carries one.
 */
#include "reminder_section_view.h"

#include "widget_parts.h"

#include <QLabel>

namespace tiko::ui::settings_view {

ReminderSectionView::ReminderSectionView(ScheduleSectionDeps deps, QWidget* parent)
    : ScheduleCardsSection(std::move(deps), QStringLiteral("Reminders"), parent)
    , empty_(plainLabel(this)) {
    empty_->setProperty("role", "muted");
    empty_->hide();
    above()->addWidget(empty_);
}

std::unique_ptr<schedule_editors::ReminderEditors>
ReminderSectionView::makeEditors(schedule_editors::ChoiceSources sources) {
    return std::make_unique<schedule_editors::ReminderEditors>(deps().lists, deps().reminders,
                                                               deps().clock, deps().timers,
                                                               deps().random, std::move(sources));
}

void ReminderSectionView::drawLines(const schedule_editors::ReminderSectionView& view) {
    // Hiding the label also empties it, so no old wording stays behind in it.
    empty_->setText(qtText(view.emptyLine.value_or("")));
    empty_->setVisible(view.emptyLine.has_value());
}

} // namespace tiko::ui::settings_view
