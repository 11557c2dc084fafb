#pragma once

#include <QComboBox>

namespace tiko::ui::settings_view {

// A drop-down choice on a schedule card. Assistive technology knows it by its name ("Stand up
// pose") and reads the entry it shows as its value, as every choice of the settings window.
class ScheduleChoiceBox final : public QComboBox {
    Q_OBJECT
public:
    explicit ScheduleChoiceBox(QWidget* parent);
};

} // namespace tiko::ui::settings_view
