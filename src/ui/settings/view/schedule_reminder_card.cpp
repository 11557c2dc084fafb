/*
 * Builds a card's fields once and refills them from the model on each draw. Edits go the other
 * way: signal handlers pass them to the editors under the card's id, and draw keeps the texts and
 * choice entries those handlers need. Drawing must not count as editing, so the handlers use
 * signals Qt sends for user input alone, except the slider's, which draw blocks. The editors are
 * held by reference and must outlive the card.
 */
#include "schedule_reminder_card.h"

#include "schedule_card_widgets.h"
#include "schedule_choice_box.h"
#include "widget_parts.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>
#include <algorithm>
#include <cmath>

namespace tiko::ui::settings_view {

using schedule_editors::ReminderCardView;
using schedule_editors::SliderControl;

namespace {

// The slider counts in minutes, so that assistive technology reads "45", not a step number.
// Stored intervals may lie off its steps or outside its range (0.1 to 1440 minutes are
// accepted): it shows the nearest minute it has, the text beside it the stored value; a
// position it is moved to is taken to the nearest step.
int sliderMinutes(const SliderControl& s) {
    return int(std::lround(std::clamp(s.value, s.min, s.max)));
}

// Counts steps from the slider's minimum, not from zero: with minimum 5 and step 5, 47 minutes is
// 8.4 steps, rounded to 8, which gives 45. The clamp matters when the range is not a whole number
// of steps: with maximum 63, position 63 rounds up to 65 and comes back as 63.
double steppedMinutes(const QSlider& slider, int minutes) {
    const int step = slider.singleStep();
    const int stepped =
        slider.minimum() + step * int(std::lround(double(minutes - slider.minimum()) / step));
    return std::clamp(stepped, slider.minimum(), slider.maximum());
}

} // namespace

ReminderCardWidget::ReminderCardWidget(schedule_editors::ReminderEditors& editors, std::string id,
                                       QWidget* parent)
    : QWidget(parent)
    , editors_(editors)
    , id_(std::move(id)) {
    // The id parameter has been moved from, so id_ is used from here on.
    shell_ = cardShellIn(this, id_, cardActions(editors_, id_));

    name_ = new QLineEdit(this);
    name_->setMinimumWidth(220);
    nameRow_ = new ScheduleFieldRow(QStringLiteral("Name"), name_, shell_);
    message_ = new QLineEdit(this);
    message_->setMinimumWidth(220);
    messageRow_ = new ScheduleFieldRow(QStringLiteral("Message"), message_, shell_);
    quoted_ = plainLabel(this);
    quoted_->setProperty("role", "muted");
    quoted_->setWordWrap(true);

    auto* everyBox = new QWidget(this);
    auto* everyLine = new QHBoxLayout(everyBox);
    everyLine->setContentsMargins(0, 0, 0, 0);
    every_ = new QSlider(Qt::Horizontal, everyBox);
    every_->setMinimumWidth(160);
    everyText_ = plainLabel(everyBox);
    everyText_->setProperty("role", "value");
    // Room for four digits, so the slider keeps its length when the value goes from 45 to 1440
    // min.
    everyText_->setMinimumWidth(everyText_->fontMetrics().horizontalAdvance("0000 min"));
    everyText_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    everyLine->addWidget(every_, 1);
    everyLine->addWidget(everyText_);
    everyRow_ = new ScheduleFieldRow(QStringLiteral("Every"), everyBox, shell_);

    avatar_ = new ScheduleChoiceBox(this);
    avatarRow_ = new ScheduleFieldRow(QStringLiteral("Avatar"), avatar_, shell_);
    pose_ = new ScheduleChoiceBox(this);
    poseRow_ = new ScheduleFieldRow(QStringLiteral("Pose"), pose_, shell_);

    shell_->addRow(nameRow_);
    shell_->addRow(messageRow_);
    shell_->addLine(quoted_);
    shell_->addRow(everyRow_);
    shell_->addRow(avatarRow_);
    shell_->addRow(poseRow_);

    // setText does not send textEdited, so a draw does not come back as an edit. title_ is read
    // after setTitle, so a draw made during that call already counts.
    connect(name_, &QLineEdit::textEdited, this, [this](const QString& text) {
        editors_.setTitle(id_, text.toStdString());
        keepRefusedOut(name_, title_);
    });
    connect(message_, &QLineEdit::textEdited, this, [this](const QString& text) {
        editors_.setMessage(id_, text.toStdString());
        keepRefusedOut(message_, messageText_);
    });
    connect(every_, &QSlider::valueChanged, this,
            [this](int minutes) { editors_.setInterval(id_, steppedMinutes(*every_, minutes)); });
    // The index points into the entries the last draw stored; what goes to the editors is the
    // entry's value, not its label.
    connect(avatar_, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < int(avatars_.size())) {
            editors_.setAvatar(id_, avatars_[std::size_t(index)].value);
        }
    });
    connect(pose_, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < int(poses_.size())) {
            editors_.setPose(id_, poses_[std::size_t(index)].value);
        }
    });
}

void ReminderCardWidget::draw(const ReminderCardView& card) {
    shell_->draw(card.frame);
    nameRow_->setVisible(card.name.has_value());
    if (card.name) {
        title_ = card.name->value;
        showField(name_, *card.name);
        nameRow_->setCheck(*card.name);
    }
    messageRow_->setVisible(card.message.has_value());
    if (card.message) {
        messageText_ = card.message->value;
        showField(message_, *card.message);
        messageRow_->setCheck(*card.message);
    }
    quoted_->setVisible(card.quotedMessage.has_value());
    quoted_->setText(qtText(card.quotedMessage.value_or("")));

    everyRow_->setVisible(card.every.has_value());
    if (card.every) {
        const SliderControl& s = *card.every;
        // Lasts to the end of this block: setRange can move the value just as setValue does, and
        // either would write an interval nobody chose. A stored 0.1 under a minimum of 5 could be
        // sent back as 5.
        const QSignalBlocker quiet(every_);
        every_->setRange(int(s.min), int(s.max));
        every_->setSingleStep(int(s.step));
        every_->setPageStep(int(s.step) * 3);
        // Set after the range, because a slider clamps to the range it has: a fresh one ends at 99
        // and would cut 120 short.
        every_->setValue(sliderMinutes(s));
        every_->setAccessibleName(qtText(s.accessibleName));
        everyText_->setText(qtText(s.valueText));
    }
    avatarRow_->setVisible(card.avatar.has_value());
    if (card.avatar) {
        avatars_ = card.avatar->entries;
        avatarRow_->setHint(card.avatar->hint);
        showChoices(avatar_, labelsOf(avatars_), indexOf(avatars_, card.avatar->selected));
        avatar_->setAccessibleName(qtText(card.avatar->accessibleName));
    }
    poseRow_->setVisible(card.pose.has_value());
    if (card.pose) {
        poses_ = card.pose->entries;
        poseRow_->setHint(card.pose->hint);
        showChoices(pose_, labelsOf(poses_), indexOf(poses_, card.pose->selected));
        pose_->setAccessibleName(qtText(card.pose->accessibleName));
    }
}

void ReminderCardWidget::setStacked(bool stacked) {
    shell_->setStacked(stacked);
}

std::vector<QWidget*> ReminderCardWidget::focusOrder() const {
    return shell_->focusOrder({name_, message_, every_, avatar_, pose_});
}

// isHidden tells the row's own state, which draw sets; isVisible would also be false while a
// parent is not shown yet. The card must have been drawn first.
QWidget* ReminderCardWidget::firstField() const {
    if (nameRow_->isHidden()) {
        return every_;
    }
    return name_;
}

} // namespace tiko::ui::settings_view
