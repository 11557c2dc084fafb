#pragma once

#include <QComboBox>

namespace tiko::ui::settings_view {

// A drop-down choice on a schedule card that assistive technology knows by its name ("Stand up
// pose") and reads its entry as the value. Qt's own interface for a combo box on Linux gives
// the current entry as the name too, expecting a label relation the cards do not have.
class ScheduleChoiceBox final : public QComboBox {
    Q_OBJECT
public:
    explicit ScheduleChoiceBox(QWidget* parent);
};

} // namespace tiko::ui::settings_view
