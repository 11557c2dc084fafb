#pragma once

#include "ui/settings/schedules/alarm_card_view.h"
#include "ui/settings/schedules/alarm_editors.h"

#include <QWidget>
#include <string>
#include <vector>

class QComboBox;
class QLineEdit;

namespace tiko::ui::settings_view {

class ScheduleCardShell;
class ScheduleFieldRow;
class ToggleSwitch;

// One alarm's card: it draws the model's card and hands each change to the editors.
class AlarmCardWidget final : public QWidget {
    Q_OBJECT
public:
    AlarmCardWidget(schedule_editors::AlarmEditors& editors, std::string id, QWidget* parent);

    void draw(const schedule_editors::AlarmCardView& card);
    void setStacked(bool stacked);
    std::vector<QWidget*> focusOrder() const;
    // Where the keyboard goes when the card has just been opened.
    QWidget* firstField() const;

private:
    schedule_editors::AlarmEditors& editors_;
    std::string id_;
    schedule_editors::AlarmCardView shown_;
    ScheduleCardShell* shell_;
    QLineEdit* whatFor_;
    ScheduleFieldRow* whatForRow_;
    QLineEdit* at_;
    ScheduleFieldRow* atRow_;
    ToggleSwitch* daily_;
    ScheduleFieldRow* dailyRow_;
    QComboBox* warning_;
    ScheduleFieldRow* warningRow_;
    QLineEdit* message_;
    ScheduleFieldRow* messageRow_;
    QComboBox* avatar_;
    ScheduleFieldRow* avatarRow_;
    QComboBox* pose_;
    ScheduleFieldRow* poseRow_;
};

} // namespace tiko::ui::settings_view
