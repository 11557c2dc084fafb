#include "schedule_choice_box.h"

#include "accessible_controls.h"

namespace tiko::ui::settings_view {

ScheduleChoiceBox::ScheduleChoiceBox(QWidget* parent)
    : QComboBox(parent) {
    // A card may be built before the page that holds it, as in a section shown on its own.
    installAccessibleControls();
    setMinimumWidth(200);
}

} // namespace tiko::ui::settings_view
