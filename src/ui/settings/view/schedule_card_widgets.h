#pragma once

#include "ui/settings/schedules/card_frame.h"
#include "ui/settings/schedules/editor_controls.h"
#include "widget_parts.h"

#include <QFrame>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace tiko::ui::settings_view {

class ToggleSwitch;

// The entries of a drop-down choice: their labels, and the position of the selected value.
std::vector<std::string> labelsOf(const std::vector<schedule_editors::ChoiceEntry>& entries);
int indexOf(const std::vector<schedule_editors::ChoiceEntry>& entries, const std::string& value);

// One row of a card: its label and muted hint, and its control beside them (or under them
// on a narrow page).
class ScheduleFieldRow final : public QWidget {
    Q_OBJECT
public:
    ScheduleFieldRow(const QString& label, QWidget* control, QWidget* parent);
    void setHint(const std::string& hint);
    void setStacked(bool stacked);
    // What the model says under a text field: why it cannot be saved, or a note, and its
    // counter. The field's accessible description says the same.
    void setCheck(const schedule_editors::TextControl& field);

private:
    void place();

    QGridLayout* grid_;
    QLabel* hint_;
    QWidget* control_;
    QWidget* check_;
    QLabel* checkText_;
    QLabel* counter_;
    bool stacked_ = false;
    bool hinted_ = false;
};

struct CardActions {
    std::function<void(bool on)> enable;
    std::function<void()> remove;
    std::function<void()> cancel;
    std::function<void()> save;
};

// The model's text for a line edit, and the accessible name; when the model refused what was
// just typed (too long), the field goes back to the model's text with the cursor where the
// typing began.
void showField(QLineEdit* field, const schedule_editors::TextControl& control);
void keepRefusedOut(QLineEdit* field, const std::string& modelValue);

// What every card has around its rows: the heading with its status and switch, the rows, what
// went wrong with the last write, and the buttons.
class ScheduleCardShell final : public QFrame {
    Q_OBJECT
public:
    ScheduleCardShell(CardActions actions, QWidget* parent);

    void addRow(ScheduleFieldRow* row);
    void addLine(QWidget* line);
    void draw(const schedule_editors::CardFrame& frame);
    void setStacked(bool stacked);
    // The switch, then the rows' controls, then the buttons.
    std::vector<QWidget*> focusOrder(const std::vector<QWidget*>& rowControls) const;

private:
    CardActions actions_;
    QLabel* heading_;
    QLabel* status_;
    ToggleSwitch* switch_;
    QVBoxLayout* rows_;
    std::vector<ScheduleFieldRow*> fieldRows_;
    QLabel* error_;
    QPushButton* delete_;
    QPushButton* cancel_;
    QPushButton* save_;
};

// The actions of the card with this id, handed to its section's editors.
template <typename Editors>
CardActions cardActions(Editors& editors, const std::string& id) {
    return {[&editors, id](bool on) { editors.setEnabled(id, on); },
            [&editors, id] { editors.remove(id); }, [&editors, id] { editors.cancel(id); },
            [&editors, id] { editors.save(id); }};
}

// The shell of a card, filling `card`, which is named after the card's id.
ScheduleCardShell* cardShellIn(QWidget* card, const std::string& id, CardActions actions);

// "Add a reminder" or "Add an alarm", with its line and button, while no new card is open.
class ScheduleInvitation final : public QWidget {
    Q_OBJECT
public:
    ScheduleInvitation(std::function<void()> pressed, QWidget* parent);
    void draw(const schedule_editors::Invitation& invitation);
    void setStacked(bool stacked);
    QPushButton* button() const { return button_; }

private:
    QGridLayout* grid_;
    QLabel* title_;
    QLabel* line_;
    QPushButton* button_;
    bool stacked_ = false;
};

// The section's outer block: its title, then whatever the section puts in it.
QFrame* sectionBlock(const QString& title, QWidget* parent, QVBoxLayout** column);

// Chains the controls in this order for Tab, skipping none; hidden ones are passed over by Qt.
void chainTabOrder(const std::vector<QWidget*>& controls);

} // namespace tiko::ui::settings_view
