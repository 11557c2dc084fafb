/*
 * Provides the parts that schedule cards are built from: labelled field rows, the shell with
 * heading, switch and buttons, the invitation, and helpers for choices, text fields and tab order.
 * The model's state is copied into the widgets by draw(), setHint() and setCheck(), while presses
 * leave through the functions handed over at construction. A shell passes the stacked state on to
 * its field rows, and a row places its control again only when that state or the presence of its
 * hint changes.
 */
#include "schedule_card_widgets.h"

#include "toggle_switch.h"
#include "widget_parts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace tiko::ui::settings_view {

using schedule_editors::CardFrame;
using schedule_editors::ChoiceEntry;
using schedule_editors::Invitation;
using schedule_editors::TextControl;

namespace {

void setRole(QLabel* label, const char* role) {
    // Style sheet rules that select on a property are not applied again when it changes, hence the
    // unpolish and polish. The comparison spares that work on redraws that keep the role.
    if (label->property("role").toString() != QLatin1String(role)) {
        label->setProperty("role", role);
        label->style()->unpolish(label);
        label->style()->polish(label);
    }
}

} // namespace

// Label i belongs to entries[i], which lets a handler turn the index of a box back into a value.
std::vector<std::string> labelsOf(const std::vector<ChoiceEntry>& entries) {
    std::vector<std::string> labels;
    for (const ChoiceEntry& entry : entries) {
        labels.push_back(entry.label);
    }
    return labels;
}

// Returns the first match. For values "a", "b", "c", looking for "c" gives 2, while an unknown
// value or an empty list gives 0 and not -1, so a filled box always has an entry to show.
int indexOf(const std::vector<ChoiceEntry>& entries, const std::string& value) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].value == value) {
            return int(i);
        }
    }
    return 0;
}

ScheduleFieldRow::ScheduleFieldRow(const QString& label, QWidget* control, QWidget* parent)
    : QWidget(parent)
    , grid_(new QGridLayout(this))
    , hint_(labelOf(QString(), "muted", this))
    , control_(control)
    , check_(new QWidget(this))
    , checkText_(labelOf(QString(), "muted", check_))
    , counter_(labelOf(QString(), "muted", check_)) {
    grid_->setContentsMargins(0, 6, 0, 6);
    grid_->setHorizontalSpacing(16);
    grid_->setVerticalSpacing(4);
    grid_->addWidget(labelOf(label, "label", this), 0, 0);
    grid_->addWidget(hint_, 1, 0);
    grid_->setColumnStretch(0, 1);
    // The hint and the check line stay hidden until setHint() and setCheck() have something to put
    // in them.
    hint_->hide();
    // From here the row owns the control, whatever parent it was created with, and Qt deletes the
    // two together.
    control_->setParent(this);
    auto* checkLine = new QHBoxLayout(check_);
    checkLine->setContentsMargins(0, 0, 0, 0);
    checkText_->setAlignment(Qt::AlignRight | Qt::AlignTop);
    checkLine->addWidget(checkText_, 1);
    checkLine->addWidget(counter_, 0, Qt::AlignRight | Qt::AlignTop);
    // The reason beside it takes the spare width, and the counter stays on one line.
    counter_->setWordWrap(false);
    check_->hide();
    place();
}

void ScheduleFieldRow::setCheck(const TextControl& field) {
    // A problem takes the place of the note, which comes back once the problem is gone.
    const std::string& said = field.problem.empty() ? field.note : field.problem;
    checkText_->setText(qtText(said));
    setRole(checkText_, field.problem.empty() ? "muted" : "error");
    counter_->setText(qtText(field.counter));
    counter_->setVisible(!field.counter.empty());
    setRole(counter_, field.counterOver ? "error" : "muted");
    // A counter alone is enough to show the line; with neither text nor counter it takes no space.
    check_->setVisible(!said.empty() || !field.counter.empty());
    // A screen reader gets the same words on the control itself. "Too long" with the counter
    // "85/80" becomes "Too long 85/80", and a counter alone gets no leading space.
    QString description = qtText(said);
    if (!field.counter.empty()) {
        description += (description.isEmpty() ? "" : " ") + qtText(field.counter);
    }
    control_->setAccessibleDescription(description);
}

void ScheduleFieldRow::setHint(const std::string& hint) {
    hint_->setText(qtText(hint));
    hint_->setVisible(!hint.empty());
    // Only the coming or going of a hint changes how many grid rows the control spans; new wording
    // in a visible hint needs no new placement.
    if (hinted_ != !hint.empty()) {
        hinted_ = !hint.empty();
        place();
    }
}

void ScheduleFieldRow::setStacked(bool stacked) {
    if (stacked_ != stacked) {
        stacked_ = stacked;
        place();
    }
}

void ScheduleFieldRow::place() {
    // Both are taken out first because their cells depend on the layout: beside the text the check
    // line is in grid row 2, but when stacked the control takes row 2 and the check line moves to
    // row 3.
    grid_->removeWidget(control_);
    grid_->removeWidget(check_);
    if (stacked_) {
        grid_->addWidget(control_, 2, 0);
        grid_->addWidget(check_, 3, 0);
    } else {
        grid_->addWidget(control_, 0, 1, hinted_ ? 2 : 1, 1, Qt::AlignRight | Qt::AlignVCenter);
        // Across the whole row, so that a reason under a narrow field (the time) fits on one
        // line; its text keeps to the right, under the field.
        grid_->addWidget(check_, 2, 0, 1, 2);
    }
}

void showField(QLineEdit* field, const TextControl& control) {
    showText(field, control.value);
    field->setPlaceholderText(qtText(control.placeholder));
    field->setAccessibleName(qtText(control.accessibleName));
}

// Undoes an edit the model did not take and leaves the cursor where it was before the edit. With
// "abcde" kept and an X typed after "ab", the field holds "abXcde" with the cursor at 3; the
// surplus is 6 - 5 = 1, so the cursor goes to 2. Equal texts return early, which leaves the cursor
// and any selection alone.
void keepRefusedOut(QLineEdit* field, const std::string& modelValue) {
    const QString kept = qtText(modelValue);
    if (field->text() == kept) {
        return;
    }
    // What was typed or pasted ended at the cursor; the text before it is the model's.
    const int cursor =
        std::max(0, field->cursorPosition() - int(field->text().size() - kept.size()));
    // Putting the model's text back is not a new edit, so textChanged is kept quiet as well.
    const QSignalBlocker quiet(field);
    field->setText(kept);
    // setText() moves the cursor to the end, so its position is set afterwards and held within the
    // kept text.
    field->setCursorPosition(std::min(cursor, int(kept.size())));
}

ScheduleCardShell::ScheduleCardShell(CardActions actions, QWidget* parent)
    : QFrame(parent)
    , actions_(std::move(actions))
    , heading_(labelOf(QString(), "blockTitle", this))
    , status_(labelOf(QString(), "muted", this))
    , switch_(new ToggleSwitch(this))
    , rows_(new QVBoxLayout())
    , error_(labelOf(QString(), "error", this))
    , delete_(buttonOf(QStringLiteral("Delete"), "danger", this))
    , cancel_(buttonOf(QStringLiteral("Cancel"), "normal", this))
    , save_(buttonOf(QString(), "primary", this)) {
    setProperty("role", "block");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(4);

    auto* top = new QHBoxLayout();
    auto* words = new QVBoxLayout();
    words->setSpacing(0);
    words->addWidget(heading_);
    words->addWidget(status_);
    top->addLayout(words, 1);
    top->addWidget(switch_, 0, Qt::AlignRight | Qt::AlignVCenter);
    column->addLayout(top);

    rows_->setSpacing(0);
    // The rows' layout takes its place now, while still empty, so rows added later land between
    // the heading and the error line.
    column->addLayout(rows_);
    column->addWidget(error_);
    error_->hide();

    auto* buttons = new QHBoxLayout();
    buttons->setContentsMargins(0, 6, 0, 0);
    buttons->addWidget(delete_);
    // The stretch keeps Delete at the left, apart from Cancel and Save at the right.
    buttons->addStretch(1);
    buttons->addWidget(cancel_);
    buttons->addWidget(save_);
    column->addLayout(buttons);

    // The handlers call actions_ directly, so the card has to supply all four functions.
    connect(switch_, &ToggleSwitch::toggled, this, [this](bool on) { actions_.enable(on); });
    connect(delete_, &QPushButton::clicked, this, [this] { actions_.remove(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { actions_.cancel(); });
    connect(save_, &QPushButton::clicked, this, [this] { actions_.save(); });
}

void ScheduleCardShell::addRow(ScheduleFieldRow* row) {
    row->setParent(this);
    rows_->addWidget(row);
    // Remembered so that setStacked() reaches the row; adding it to the layout alone would not do
    // that.
    fieldRows_.push_back(row);
}

// For a widget that has no stacked form: it shares the column with the field rows, in the order of
// the calls, but setStacked() passes it by.
void ScheduleCardShell::addLine(QWidget* line) {
    line->setParent(this);
    rows_->addWidget(line);
}

void ScheduleCardShell::draw(const CardFrame& frame) {
    heading_->setText(qtText(frame.heading));
    status_->setText(qtText(frame.status));
    {
        // Drawing the model's state must not call actions_.enable() as though the user had moved
        // the switch.
        const QSignalBlocker quiet(switch_);
        switch_->setChecked(frame.enabled.on);
    }
    switch_->setAccessibleName(qtText(frame.enabled.accessibleName));
    error_->setText(qtText(frame.error.value_or("")));
    // Visibility follows the presence of an error, not its wording.
    error_->setVisible(frame.error.has_value());
    delete_->setVisible(frame.buttons.showDelete);
    cancel_->setVisible(frame.buttons.showCancel);
    save_->setText(qtText(frame.buttons.saveText));
    save_->setEnabled(frame.buttons.saveEnabled);
    delete_->setAccessibleName(qtText(frame.buttons.deleteName));
    cancel_->setAccessibleName(qtText(frame.buttons.cancelName));
    save_->setAccessibleName(qtText(frame.buttons.saveName));
}

void ScheduleCardShell::setStacked(bool stacked) {
    for (ScheduleFieldRow* row : fieldRows_) {
        row->setStacked(stacked);
    }
}

std::vector<QWidget*>
ScheduleCardShell::focusOrder(const std::vector<QWidget*>& rowControls) const {
    // Hidden and disabled buttons are listed too. Qt skips them when tabbing, so the order still
    // holds after draw() shows or enables one.
    std::vector<QWidget*> order{switch_};
    order.insert(order.end(), rowControls.begin(), rowControls.end());
    order.insert(order.end(), {delete_, cancel_, save_});
    return order;
}

// The card must not have a layout yet, since a widget takes only one and this installs it. The
// card owns the shell; the returned pointer is for the caller's use.
ScheduleCardShell* cardShellIn(QWidget* card, const std::string& id, CardActions actions) {
    card->setObjectName(qtText(id));
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* shell = new ScheduleCardShell(std::move(actions), card);
    layout->addWidget(shell);
    return shell;
}

ScheduleInvitation::ScheduleInvitation(std::function<void()> pressed, QWidget* parent)
    : QWidget(parent)
    , grid_(new QGridLayout(this))
    , title_(labelOf(QString(), "label", this))
    , line_(labelOf(QString(), "muted", this))
    , button_(buttonOf(QString(), "primary", this)) {
    grid_->setContentsMargins(0, 10, 0, 4);
    grid_->setHorizontalSpacing(16);
    grid_->setVerticalSpacing(4);
    grid_->addWidget(title_, 0, 0);
    grid_->addWidget(line_, 1, 0);
    grid_->setColumnStretch(0, 1);
    grid_->addWidget(button_, 0, 1, 2, 1, Qt::AlignRight | Qt::AlignVCenter);
    // The function is moved into the connection and lives as long as the button; it has to be
    // callable.
    connect(button_, &QPushButton::clicked, this, [pressed = std::move(pressed)] { pressed(); });
}

void ScheduleInvitation::draw(const Invitation& invitation) {
    title_->setText(qtText(invitation.title));
    line_->setText(qtText(invitation.line));
    button_->setText(qtText(invitation.button));
}

void ScheduleInvitation::setStacked(bool stacked) {
    if (stacked_ == stacked) {
        return;
    }
    stacked_ = stacked;
    // The button leaves its old cell before it gets the new one: under both texts at the left when
    // stacked, otherwise centred beside them across two grid rows.
    grid_->removeWidget(button_);
    if (stacked) {
        grid_->addWidget(button_, 2, 0, Qt::AlignLeft);
    } else {
        grid_->addWidget(button_, 0, 1, 2, 1, Qt::AlignRight | Qt::AlignVCenter);
    }
}

// The frame owns the layout handed back through column, which must not be null. The title is
// already in it, so what the caller adds follows below.
QFrame* sectionBlock(const QString& title, QWidget* parent, QVBoxLayout** column) {
    auto* frame = new QFrame(parent);
    frame->setProperty("role", "block");
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(18, 14, 18, 14);
    layout->setSpacing(10);
    layout->addWidget(labelOf(title, "blockTitle", frame));
    *column = layout;
    return frame;
}

void chainTabOrder(const std::vector<QWidget*>& controls) {
    // Each call puts one control straight after the one before it, so A, B, C becomes (A, B) and
    // then (B, C); going front to back keeps the earlier links intact. An empty list or a single
    // control changes nothing.
    for (std::size_t i = 1; i < controls.size(); ++i) {
        QWidget::setTabOrder(controls[i - 1], controls[i]);
    }
}

} // namespace tiko::ui::settings_view
