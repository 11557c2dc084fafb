#pragma once

#include "ui/settings/schedules/reminder_card_view.h"
#include "ui/settings/schedules/reminder_editors.h"

#include <QWidget>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QSlider;

namespace tiko::ui::settings_view {

class ScheduleCardShell;
class ScheduleFieldRow;

// One reminder's card: it draws the model's card and hands each change to the editors.
class ReminderCardWidget final : public QWidget {
    Q_OBJECT
public:
    ReminderCardWidget(schedule_editors::ReminderEditors& editors, std::string id, QWidget* parent);

    void draw(const schedule_editors::ReminderCardView& card);
    void setStacked(bool stacked);
    std::vector<QWidget*> focusOrder() const;
    // Where the keyboard goes when the card has just been opened.
    QWidget* firstField() const;

private:
    schedule_editors::ReminderEditors& editors_;
    std::string id_;
    ScheduleCardShell* shell_;
    QLineEdit* name_;
    ScheduleFieldRow* nameRow_;
    QLineEdit* message_;
    ScheduleFieldRow* messageRow_;
    QLabel* quoted_;
    QSlider* every_;
    QLabel* everyText_;
    ScheduleFieldRow* everyRow_;
    QComboBox* avatar_;
    ScheduleFieldRow* avatarRow_;
    QComboBox* pose_;
    ScheduleFieldRow* poseRow_;
    std::string title_; // as the model last drew them
    std::string messageText_;
    std::vector<schedule_editors::ChoiceEntry> avatars_;
    std::vector<schedule_editors::ChoiceEntry> poses_;
};

} // namespace tiko::ui::settings_view
