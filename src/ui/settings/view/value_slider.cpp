/*
 * Maps real values onto a slider's integer steps and back, and remembers the exact value last
 * shown, so that one lying between two steps survives until the knob leaves its step.
 */
#include "value_slider.h"

#include "accessible_controls.h"

#include <QAccessible>
#include <QSignalBlocker>
#include <algorithm>
#include <cmath>

namespace tiko::ui::settings_view {

ValueSlider::ValueSlider(double min, double max, double step, double shownPerUnit, QWidget* parent)
    : QSlider(Qt::Horizontal, parent)
    , min_(min)
    , step_(step)
    , shownPerUnit_(shownPerUnit) {
    installAccessibleControls();
    const int last = positionOf(max);
    setRange(0, last);
    setPageStep(std::max(1, last / 10));
    setMinimumWidth(160);
}

int ValueSlider::positionOf(double value) const {
    return int(std::lround((value - min_) / step_));
}

double ValueSlider::valueAt(int position) const {
    // Rounded to nine decimals so that 0.5 + 7 x 0.1 reads as 1.2.
    return std::round((min_ + position * step_) * 1e9) / 1e9;
}

double ValueSlider::currentValue() const {
    // A shown value outside the range also fails this test, since the slider holds its knob at the
    // end; the end's own value is then returned.
    return value() == positionOf(shown_) ? shown_ : valueAt(value());
}

void ValueSlider::show(double value, const QString& text) {
    {
        const QSignalBlocker quiet(this);
        setValue(positionOf(value));
    }
    if (shown_ == value && valueText_ == text) {
        return;
    }
    shown_ = value;
    valueText_ = text;
    // A screen reader that holds the old value and text refreshes them.
    QAccessibleValueChangeEvent event(this, shownValue());
    QAccessible::updateAccessibility(&event);
}

void ValueSlider::setShownValue(double shown) {
    // Signals stay on here, unlike in show(), so listeners hear of the move. With min 0.5, step
    // 0.1 and 100 per unit, 120 becomes 1.2 and lands on position 7.
    setValue(std::clamp(positionOf(shown / shownPerUnit_), minimum(), maximum()));
}

} // namespace tiko::ui::settings_view
