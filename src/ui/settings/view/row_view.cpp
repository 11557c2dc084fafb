/*
 * Builds one settings row, a column of text and a control picked by the row's kind, and keeps it
 * in step with the model. User input leaves through the two callbacks, as the row's key with a
 * value or as a button's action. New state comes in through update(), which replaces row_ and
 * redraws the widgets from it. The kind is settled at construction: only that kind's control is
 * created, and the pointers for the others stay null, so later rows must be of the same kind.
 */
#include "row_view.h"

#include "toggle_switch.h"
#include "value_slider.h"
#include "widget_parts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

namespace tiko::ui::settings_view {

using settings_page::ButtonTone;
using settings_page::ControlKind;
using settings_page::Row;

namespace {

// What one unit of a stored value reads as: percentages are kept as fractions.
double shownPerUnit(settings_page::ValueFormat format) {
    // A stored 0.25 in percent format reads as 0.25 * 100 = 25; every other format is shown as
    // stored.
    return format == settings_page::ValueFormat::Percent ? 100 : 1;
}

const char* toneName(ButtonTone tone) {
    switch (tone) {
    case ButtonTone::Primary:
        return "primary";
    case ButtonTone::Danger:
        return "danger";
    case ButtonTone::Normal:
        break;
    }
    // Normal leaves the switch by its break, so this line also answers for a value outside the
    // enumerators.
    return "normal";
}

} // namespace

RowView::RowView(const Row& row, RowCallbacks callbacks, QWidget* parent)
    : QWidget(parent)
    , row_(row)
    , callbacks_(std::move(callbacks))
    , grid_(new QGridLayout(this))
    , label_(plainLabel(this))
    , hint_(plainLabel(this)) {
    setObjectName(QString::fromStdString(row.key));
    grid_->setContentsMargins(0, 8, 0, 8);
    grid_->setHorizontalSpacing(16);
    grid_->setVerticalSpacing(4);
    label_->setProperty("role", "label");
    hint_->setProperty("role", "muted");
    hint_->setWordWrap(true);
    label_->setWordWrap(true);
    grid_->addWidget(label_, 0, 0);
    grid_->addWidget(hint_, 1, 0);
    grid_->setColumnStretch(0, 1);
    // The order matters: placeControl() needs the control_ made by buildControl(), and update()
    // writes into the widgets that both have set up.
    buildControl();
    placeControl();
    update(row);
}

void RowView::buildControl() {
    switch (row_.kind) {
    case ControlKind::Switch:
        switch_ = new ToggleSwitch(this);
        control_ = switch_;
        connect(switch_, &ToggleSwitch::toggled, this, [this](bool on) {
            if (callbacks_.changed) {
                callbacks_.changed(row_.key, on);
            }
        });
        break;
    case ControlKind::Slider: {
        auto* box = new QWidget(this);
        auto* layout = new QHBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        // A row of this kind must have its slider spec set; the handler below and
        // showSliderValue() rely on it too.
        const settings_page::SliderSpec spec = *row_.slider;
        slider_ = new ValueSlider(spec.min, spec.max, spec.step, shownPerUnit(spec.format), box);
        sliderValue_ = plainLabel(box);
        sliderValue_->setProperty("role", "value");
        // Room for a wide sample text keeps the slider's length steady while the number beside it
        // grows from one digit to several.
        sliderValue_->setMinimumWidth(sliderValue_->fontMetrics().horizontalAdvance("0000 min"));
        sliderValue_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        layout->addWidget(slider_, 1);
        layout->addWidget(sliderValue_);
        control_ = box;
        connect(slider_, &ValueSlider::valueChanged, this, [this](int tick) {
            const settings_page::SliderSpec s = *row_.slider;
            // The tick becomes a value on the row's step grid before it is used, so the text
            // beside the slider and the value reported to the model agree.
            const double value = settings_page::snapToStep(slider_->valueAt(tick), s);
            showSliderValue(value);
            if (callbacks_.changed) {
                callbacks_.changed(row_.key, value);
            }
        });
        break;
    }
    case ControlKind::Choice:
        choice_ = new QComboBox(this);
        choice_->setMinimumWidth(200);
        control_ = choice_;
        // activated comes from the user's choice and not from setCurrentIndex(). The index is
        // looked up in row_.choices, which works because update() keeps the items in the order of
        // that list.
        connect(choice_, &QComboBox::activated, this, [this](int index) {
            if (callbacks_.changed && index >= 0 && index < int(row_.choices.size())) {
                callbacks_.changed(row_.key, row_.choices[std::size_t(index)].value);
            }
        });
        break;
    case ControlKind::Buttons: {
        // Only the empty box is made here. rebuildButtons() fills it and can later swap the
        // buttons while control_ and its place in the grid stay the same.
        auto* box = new QWidget(this);
        buttonBox_ = new QHBoxLayout(box);
        buttonBox_->setContentsMargins(0, 0, 0, 0);
        control_ = box;
        break;
    }
    }
}

void RowView::placeControl() {
    // On the first call the control is not in the grid yet and nothing is removed; on later calls
    // this keeps it from being listed in two cells.
    grid_->removeWidget(control_);
    // A switch is small enough to stay beside its text at any width; everything else goes under
    // the text when stacked, a slider or a choice across the whole row and buttons at its left.
    // (A control of fixed width placed without an alignment would cap the text's column at its
    // own width, one word a line.)
    if (stacked_ && row_.kind != ControlKind::Switch) {
        if (row_.kind == ControlKind::Buttons) {
            grid_->addWidget(control_, 2, 0, 1, 2, Qt::AlignLeft);
        } else {
            grid_->addWidget(control_, 2, 0, 1, 2);
        }
    } else {
        // Beside the label alone, or centred on label and hint together.
        grid_->addWidget(control_, 0, 1, row_.hint.empty() ? 1 : 2, 1,
                         Qt::AlignRight | Qt::AlignVCenter);
    }
}

void RowView::setStacked(bool stacked) {
    if (stacked_ != stacked) {
        stacked_ = stacked;
        placeControl();
    }
}

QWidget* RowView::control() const {
    // For a slider or buttons control_ is just the box around them, which is no use to the
    // keyboard. A returned button lasts only until rebuildButtons() replaces it.
    if (slider_ != nullptr) {
        return slider_;
    }
    if (!buttons_.empty()) {
        return buttons_.front();
    }
    return control_;
}

void RowView::update(const Row& row) {
    // In the constructor's call row_ already equals row, so the comparison alone would never make
    // the first buttons; the check for an empty list does. Later an unchanged list keeps its
    // widgets.
    const bool buttonsChanged = row.buttons != row_.buttons || buttons_.empty();
    // The wording of a hint does not move the control, but its presence does: beside the text the
    // control spans two grid rows with a hint and one without.
    const bool hintChanged = row.hint.empty() != row_.hint.empty();
    // The comparisons above need the old row, while placeControl() and rebuildButtons() read the
    // new one, so the assignment has to stand between them.
    row_ = row;
    if (hintChanged) {
        placeControl();
    }
    setVisible(row.visible);
    label_->setText(QString::fromStdString(row.label));
    hint_->setText(QString::fromStdString(row.hint));
    hint_->setVisible(!row.hint.empty());
    const QString accessibleName = QString::fromStdString(row.label);
    switch (row.kind) {
    case ControlKind::Switch: {
        // Showing the model's value must not be reported through changed as though the user had
        // flipped the switch.
        const QSignalBlocker quiet(switch_);
        switch_->setChecked(row.checked);
        switch_->setAccessibleName(accessibleName);
        break;
    }
    case ControlKind::Slider: {
        slider_->setAccessibleName(accessibleName);
        showSliderValue(row.value);
        break;
    }
    case ControlKind::Choice: {
        const QSignalBlocker quiet(choice_);
        // The items are refilled only when a label or the count differs. Labels are enough to
        // compare, since the values are not kept in the box but looked up in row_.choices.
        bool same = choice_->count() == int(row.choices.size());
        for (int i = 0; same && i < choice_->count(); ++i) {
            same = choice_->itemText(i).toStdString() == row.choices[std::size_t(i)].label;
        }
        if (!same) {
            choice_->clear();
            for (const settings_page::ChoiceEntry& entry : row.choices) {
                choice_->addItem(QString::fromStdString(entry.label));
            }
        }
        // A choice that matches no entry shows the first one. The loop does not stop at a match,
        // so among equal values the last is shown.
        int shown = 0;
        for (std::size_t i = 0; i < row.choices.size(); ++i) {
            if (row.choices[i].value == row.choice) {
                shown = int(i);
            }
        }
        choice_->setCurrentIndex(shown);
        choice_->setAccessibleName(accessibleName);
        break;
    }
    case ControlKind::Buttons:
        if (buttonsChanged) {
            rebuildButtons();
        }
        break;
    }
    // A screen reader reads the hint after the name, as the eye reads it under the label.
    const QString description = QString::fromStdString(row.hint);
    for (QWidget* control : {static_cast<QWidget*>(switch_), static_cast<QWidget*>(slider_),
                             static_cast<QWidget*>(choice_)}) {
        if (control != nullptr) {
            control->setAccessibleDescription(description);
        }
    }
    // This has to come after rebuildButtons(), because new buttons start without a description.
    for (QPushButton* button : buttons_) {
        button->setAccessibleDescription(description);
    }
}

void RowView::showSliderValue(double value) {
    const QString text =
        QString::fromStdString(settings_page::formatValue(value, row_.slider->format));
    sliderValue_->setText(text);
    slider_->show(value, text);
}

void RowView::rebuildButtons() {
    // Read before the list is cleared, since afterwards nothing tells which widget had the
    // keyboard.
    const bool hadFocus =
        !buttons_.empty() &&
        std::any_of(buttons_.begin(), buttons_.end(), [](QPushButton* b) { return b->hasFocus(); });
    for (QPushButton* button : buttons_) {
        // The rebuild may be running inside the clicked signal of one of these buttons, so they
        // are deleted only once control is back in the event loop.
        button->deleteLater();
    }
    buttons_.clear();
    for (const settings_page::RowButton& spec : row_.buttons) {
        auto* button = new QPushButton(QString::fromStdString(spec.text), control_);
        button->setProperty("tone", toneName(spec.tone));
        button->setEnabled(spec.enabled);
        // In a dialog an auto-default button could be pressed by Enter typed in another field.
        button->setAutoDefault(false);
        // Copied for the lambda, because spec refers into row_.buttons, which the next update()
        // replaces.
        const settings_page::RowAction action = spec.action;
        connect(button, &QPushButton::clicked, this, [this, action] {
            if (callbacks_.pressed) {
                callbacks_.pressed(action);
            }
        });
        buttonBox_->addWidget(button);
        buttons_.push_back(button);
    }
    // A confirmation that replaces the pressed button keeps the keyboard in the row.
    if (hadFocus && !buttons_.empty()) {
        buttons_.front()->setFocus();
    }
}

} // namespace tiko::ui::settings_view
