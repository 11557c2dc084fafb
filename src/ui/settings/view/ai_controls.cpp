/*
 * Builds and fills the small controls the AI section is made of. Values travel two ways: edits
 * leave a StepSlider through its callback, already converted from ticks, while values from outside
 * are drawn with their ready-made text.
 */
#include "ai_controls.h"

#include "value_slider.h"
#include "widget_parts.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace tiko::ui::settings_view::ai_controls {

void showText(QPlainTextEdit* area, const std::string& text) {
    const QString wanted = QString::fromStdString(text);
    if (area->toPlainText() != wanted && !area->hasFocus()) {
        // setPlainText emits textChanged, which would send the drawn text back as if it had been
        // typed.
        const QSignalBlocker quiet(area);
        area->setPlainText(wanted);
    }
}

QPushButton* makeButton(std::string_view text, const char* tone, QWidget* parent) {
    auto* button = new QPushButton(qt(text), parent);
    button->setProperty("tone", tone);
    // Inside a dialog an auto-default button could be pressed by Enter in a text field.
    button->setAutoDefault(false);
    return button;
}

QLineEdit* makeField(std::string_view accessibleName, QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setAccessibleName(qt(accessibleName));
    return field;
}

StepSlider::StepSlider(settings_ai::SliderRange range, std::function<void(double)> changed,
                       QWidget* parent)
    : QWidget(parent)
    , changed_(std::move(changed))
    , slider_(new ValueSlider(range.min, range.max, range.step, 1, this))
    , value_(plainLabel(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    value_->setProperty("role", "value");
    // Room for a long value is reserved, so the slider keeps its length as the text changes.
    value_->setMinimumWidth(value_->fontMetrics().horizontalAdvance(QStringLiteral("100 / day")));
    value_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(slider_, 1);
    layout->addWidget(value_);
    connect(slider_, &ValueSlider::valueChanged, this,
            [this](int tick) { changed_(slider_->valueAt(tick)); });
}

void StepSlider::show(double value, const std::string& text) {
    value_->setText(QString::fromStdString(text));
    // The slider gets the same text, so both describe one value.
    slider_->show(value, value_->text());
}

} // namespace tiko::ui::settings_view::ai_controls
