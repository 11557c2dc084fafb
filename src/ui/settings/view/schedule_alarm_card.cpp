/*
 * Lays out an alarm's seven fields in a card shell and ties them to the editors through the card's
 * id. Each edit by the user calls a setter on the editors, and the resulting state comes back
 * through draw(), which stores the card in shown_ and then fills the widgets from it. The handlers
 * turn a chosen index into a value, or put a text back, by reading shown_, so it has to match what
 * is on the screen.
 */
#include "schedule_alarm_card.h"

#include "schedule_card_widgets.h"
#include "schedule_choice_box.h"
#include "toggle_switch.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tiko::ui::settings_view {

using schedule_editors::AlarmCardView;

namespace {

// Keeps the order of the entries, so that item i of the box is entries[i]; the handler of warning_
// depends on it.
std::vector<std::string> warningLabels(const schedule_editors::WarningControl& warning) {
    std::vector<std::string> labels;
    for (const auto& choice : warning.entries) {
        labels.push_back(choice.label);
    }
    return labels;
}

int warningIndex(const schedule_editors::WarningControl& warning) {
    // With entries of 5, 10 and 15 minutes, a selected 10 gives index 1. A selected value that is
    // not listed gives 0, the first entry, and so does an empty list.
    for (std::size_t i = 0; i < warning.entries.size(); ++i) {
        if (warning.entries[i].minutes == warning.selected) {
            return int(i);
        }
    }
    return 0;
}

} // namespace

AlarmCardWidget::AlarmCardWidget(schedule_editors::AlarmEditors& editors, std::string id,
                                 QWidget* parent)
    : QWidget(parent)
    , editors_(editors)
    , id_(std::move(id)) {
    // The initialisers moved id into id_, so only id_ may be read from here on.
    shell_ = cardShellIn(this, id_, cardActions(editors_, id_));

    // The card is only the first parent of these controls: each ScheduleFieldRow takes over its
    // own, and addRow() takes the row. Qt's chain of parents then deletes them along with the
    // card.
    whatFor_ = new QLineEdit(this);
    whatFor_->setMinimumWidth(220);
    at_ = new QLineEdit(this);
    // Wide enough for five characters of a time in the field's own font, with 32 pixels to spare
    // for its edges.
    at_->setFixedWidth(at_->fontMetrics().horizontalAdvance(QStringLiteral("00:00")) + 32);
    daily_ = new ToggleSwitch(this);
    warning_ = new ScheduleChoiceBox(this);
    message_ = new QLineEdit(this);
    message_->setMinimumWidth(220);
    avatar_ = new ScheduleChoiceBox(this);
    pose_ = new ScheduleChoiceBox(this);

    whatForRow_ = new ScheduleFieldRow(QStringLiteral("What for"), whatFor_, shell_);
    shell_->addRow(whatForRow_);
    atRow_ = new ScheduleFieldRow(QStringLiteral("At"), at_, shell_);
    dailyRow_ = new ScheduleFieldRow(QStringLiteral("Repeat daily"), daily_, shell_);
    warningRow_ = new ScheduleFieldRow(QStringLiteral("Warn me"), warning_, shell_);
    messageRow_ = new ScheduleFieldRow(QStringLiteral("Message"), message_, shell_);
    avatarRow_ = new ScheduleFieldRow(QStringLiteral("Avatar"), avatar_, shell_);
    poseRow_ = new ScheduleFieldRow(QStringLiteral("Pose"), pose_, shell_);
    // This is the order from top to bottom on the card; focusOrder() lists the controls in the
    // same order, so the two must change together.
    for (ScheduleFieldRow* row :
         {atRow_, dailyRow_, warningRow_, messageRow_, avatarRow_, poseRow_}) {
        shell_->addRow(row);
    }

    // textEdited is emitted for the user's typing and not for setText(), so a redraw does not come
    // back as an edit. shown_ is read after setLabel(), which therefore has to lead to draw()
    // before it returns; otherwise the new text would be replaced by the old.
    connect(whatFor_, &QLineEdit::textEdited, this, [this](const QString& text) {
        editors_.setLabel(id_, text.toStdString());
        keepRefusedOut(whatFor_, shown_.whatFor.value);
    });
    // Unlike the two free texts, the time is not put back by this handler while it is being typed;
    // that waits until editing is finished.
    connect(at_, &QLineEdit::textEdited, this,
            [this](const QString& text) { editors_.setTime(id_, text.toStdString()); });
    // Leaving the field shows the time as the card holds it: "7:05" becomes "07:05", and a
    // time that does not parse stays as typed, with the reason under it.
    connect(at_, &QLineEdit::editingFinished, this, [this] {
        const QSignalBlocker quiet(at_);
        at_->setText(qtText(shown_.at.value));
    });
    connect(daily_, &ToggleSwitch::toggled, this,
            [this](bool on) { editors_.setRepeatDaily(id_, on); });
    connect(warning_, &QComboBox::activated, this, [this](int index) {
        const auto& entries = shown_.warning.entries;
        // The box was filled from these same entries by draw(), so the index fits them; an index
        // outside the list is ignored.
        if (index >= 0 && index < int(entries.size())) {
            editors_.setWarning(id_, entries[std::size_t(index)].minutes);
        }
    });
    connect(message_, &QLineEdit::textEdited, this, [this](const QString& text) {
        editors_.setMessage(id_, text.toStdString());
        keepRefusedOut(message_, shown_.message.value);
    });
    connect(avatar_, &QComboBox::activated, this, [this](int index) {
        const auto& entries = shown_.avatar.entries;
        if (index >= 0 && index < int(entries.size())) {
            editors_.setAvatar(id_, entries[std::size_t(index)].value);
        }
    });
    connect(pose_, &QComboBox::activated, this, [this](int index) {
        const auto& entries = shown_.pose.entries;
        if (index >= 0 && index < int(entries.size())) {
            editors_.setPose(id_, entries[std::size_t(index)].value);
        }
    });
}

void AlarmCardWidget::draw(const AlarmCardView& card) {
    // Stored before any widget is touched, so that a handler run from here on looks things up in
    // the new card.
    shown_ = card;
    shell_->draw(card.frame);
    showField(whatFor_, card.whatFor);
    whatForRow_->setCheck(card.whatFor);

    atRow_->setHint(card.at.hint);
    showField(at_, card.at);
    atRow_->setCheck(card.at);

    dailyRow_->setHint(card.repeatDaily.hint);
    {
        // Without the block, a changed value would call setRepeatDaily() from inside the redraw,
        // as if the user had moved the switch.
        const QSignalBlocker quiet(daily_);
        daily_->setChecked(card.repeatDaily.on);
    }
    daily_->setAccessibleName(qtText(card.repeatDaily.accessibleName));

    warningRow_->setHint(card.warning.hint);
    showChoices(warning_, warningLabels(card.warning), warningIndex(card.warning));
    warning_->setAccessibleName(qtText(card.warning.accessibleName));

    messageRow_->setHint(card.message.hint);
    showField(message_, card.message);
    messageRow_->setCheck(card.message);

    avatarRow_->setHint(card.avatar.hint);
    showChoices(avatar_, labelsOf(card.avatar.entries),
                indexOf(card.avatar.entries, card.avatar.selected));
    avatar_->setAccessibleName(qtText(card.avatar.accessibleName));

    poseRow_->setHint(card.pose.hint);
    showChoices(pose_, labelsOf(card.pose.entries), indexOf(card.pose.entries, card.pose.selected));
    pose_->setAccessibleName(qtText(card.pose.accessibleName));
}

void AlarmCardWidget::setStacked(bool stacked) {
    shell_->setStacked(stacked);
}

std::vector<QWidget*> AlarmCardWidget::focusOrder() const {
    // The shell puts its own switch before these controls and its buttons after them.
    return shell_->focusOrder({whatFor_, at_, daily_, warning_, message_, avatar_, pose_});
}

QWidget* AlarmCardWidget::firstField() const {
    return whatFor_;
}

} // namespace tiko::ui::settings_view
