#pragma once

#include <QSlider>
#include <QString>

namespace tiko::ui::settings_view {

// A slider over a stepped range of real values. Its positions are step numbers (Qt's sliders
// hold integers), but what it tells assistive technology is the value in the unit the user sees
// beside it, "100" of 50 to 300 for a size of 100 %, and that text itself.
class ValueSlider final : public QSlider {
    Q_OBJECT
public:
    // `shownPerUnit` turns a stored value into the number shown: 100 for a percentage kept as a
    // fraction, 1 for minutes, seconds and counts.
    ValueSlider(double min, double max, double step, double shownPerUnit, QWidget* parent);

    int positionOf(double value) const;
    double valueAt(int position) const;
    // The value last shown while the knob still stands on its step (a stored 1500 tokens sits
    // on the step of 1536), else the value of the knob's step.
    double currentValue() const;

    // Shows a value and the text the user reads beside the slider, without a change signal;
    // the owner calls it whenever it redraws, and with each step the user moves.
    void show(double value, const QString& text);
    const QString& valueText() const { return valueText_; }

    // The range in the unit shown, for assistive technology.
    double shownValue() const { return currentValue() * shownPerUnit_; }
    double shownMinimum() const { return min_ * shownPerUnit_; }
    double shownMaximum() const { return valueAt(maximum()) * shownPerUnit_; }
    double shownStep() const { return step_ * shownPerUnit_; }
    // Moves to the step nearest to a value given in the unit shown, as a user dragging would.
    void setShownValue(double shown);

private:
    double min_;
    double step_;
    double shownPerUnit_;
    double shown_ = 0;
    QString valueText_;
};

} // namespace tiko::ui::settings_view
