/*
 * Shows one reminder as a card and turns the user's input into calls on the editors, each carrying
 * the card's id. The constructor builds the rows and connects the controls but gives them no
 * values; those arrive with draw(), which may run again at any time, also while the user is
 * typing. Drawing must therefore not look like input, and the signals are chosen or blocked with
 * that in mind. The entries behind the two drop-downs are kept from the last draw to turn a chosen
 * index back into a value.
 */
#include "schedule_reminder_card.h"

#include "schedule_card_widgets.h"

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

// Stored intervals may lie off the slider's steps or outside its range (0.1 to 1440 minutes
// are accepted); the slider shows the nearest step it has, the text the stored value.
int tickOf(const SliderControl& s) {
    // The number of the last tick. With min 5, max 120 and step 5 it is 23: a stored 12 gives 1.4
    // and shows tick 1, 0.1 rounds to -1 and is clamped to 0, and 1440 gives 287 and is clamped to
    // 23. The step must not be zero.
    const int last = int(std::lround((s.max - s.min) / s.step));
    return std::clamp(int(std::lround((s.value - s.min) / s.step)), 0, last);
}

} // namespace

ReminderCardWidget::ReminderCardWidget(schedule_editors::ReminderEditors& editors, std::string id,
                                       QWidget* parent)
    : QWidget(parent)
    , editors_(editors)
    , id_(std::move(id)) {
    shell_ = cardShellIn(this, id_, cardActions(editors_, id_));

    name_ = new QLineEdit(this);
    name_->setMinimumWidth(220);
    nameRow_ = new ScheduleFieldRow(QStringLiteral("Name"), name_, shell_);
    message_ = new QLineEdit(this);
    message_->setMinimumWidth(220);
    messageRow_ = new ScheduleFieldRow(QStringLiteral("Message"), message_, shell_);
    quoted_ = new QLabel(this);
    quoted_->setProperty("role", "muted");
    quoted_->setWordWrap(true);

    // A field row takes a single control, so the slider and its value text share this box.
    auto* everyBox = new QWidget(this);
    auto* everyLine = new QHBoxLayout(everyBox);
    everyLine->setContentsMargins(0, 0, 0, 0);
    every_ = new QSlider(Qt::Horizontal, everyBox);
    every_->setMinimumWidth(160);
    everyText_ = new QLabel(everyBox);
    everyText_->setProperty("role", "value");
    // Reserves room for four digits, so the slider does not change its length when the value text
    // grows or shrinks.
    everyText_->setMinimumWidth(everyText_->fontMetrics().horizontalAdvance("0000 min"));
    everyText_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    everyLine->addWidget(every_, 1);
    everyLine->addWidget(everyText_);
    everyRow_ = new ScheduleFieldRow(QStringLiteral("Every"), everyBox, shell_);

    avatar_ = new QComboBox(this);
    avatar_->setMinimumWidth(200);
    avatarRow_ = new ScheduleFieldRow(QStringLiteral("Avatar"), avatar_, shell_);
    pose_ = new QComboBox(this);
    pose_->setMinimumWidth(200);
    poseRow_ = new ScheduleFieldRow(QStringLiteral("Pose"), pose_, shell_);

    shell_->addRow(nameRow_);
    shell_->addRow(messageRow_);
    shell_->addLine(quoted_);
    shell_->addRow(everyRow_);
    shell_->addRow(avatarRow_);
    shell_->addRow(poseRow_);

    // textEdited is emitted for the user's typing but not for setText(), so filling the field in
    // draw() does not come back as an edit.
    connect(name_, &QLineEdit::textEdited, this,
            [this](const QString& text) { editors_.setTitle(id_, text.toStdString()); });
    connect(message_, &QLineEdit::textEdited, this,
            [this](const QString& text) { editors_.setMessage(id_, text.toStdString()); });
    // valueChanged is also emitted when code moves the slider, which is why draw() blocks it. Tick
    // 0 gives 5.0 and tick 3 gives 20.0, which undoes tickOf() for a control whose min and step
    // are both 5.
    connect(every_, &QSlider::valueChanged, this,
            [this](int tick) { editors_.setInterval(id_, 5.0 + 5.0 * tick); });
    // activated reports only the user's choice, not an index set by code. The index refers to the
    // entries of the last draw, and one outside them is ignored.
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

// A part that the model leaves out only hides its row; the control keeps its former content until
// the part is drawn again.
void ReminderCardWidget::draw(const ReminderCardView& card) {
    shell_->draw(card.frame);
    nameRow_->setVisible(card.name.has_value());
    if (card.name) {
        showText(name_, card.name->value);
        name_->setAccessibleName(qtText(card.name->accessibleName));
    }
    messageRow_->setVisible(card.message.has_value());
    if (card.message) {
        showText(message_, card.message->value);
        message_->setAccessibleName(qtText(card.message->accessibleName));
    }
    quoted_->setVisible(card.quotedMessage.has_value());
    quoted_->setText(qtText(card.quotedMessage.value_or("")));

    everyRow_->setVisible(card.every.has_value());
    if (card.every) {
        const SliderControl& s = *card.every;
        // Covers the range as well as the value, since a new range can move the slider too.
        // Without it, a stored 12 shown at tick 1 would be written back as 10.0 just by drawing
        // the card.
        const QSignalBlocker quiet(every_);
        every_->setRange(0, int(std::lround((s.max - s.min) / s.step)));
        every_->setPageStep(3);
        every_->setValue(tickOf(s));
        every_->setAccessibleName(qtText(s.accessibleName));
        everyText_->setText(qtText(s.valueText));
    }
    avatarRow_->setVisible(card.avatar.has_value());
    if (card.avatar) {
        // Stored together with the labels shown below, so both lists agree when an index comes
        // back.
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

QWidget* ReminderCardWidget::firstField() const {
    // Asks whether the row itself was hidden; isVisible() would also be false while a parent is
    // not shown yet. A card without a name row starts at the slider.
    if (nameRow_->isHidden()) {
        return every_;
    }
    return name_;
}

} // namespace tiko::ui::settings_view
