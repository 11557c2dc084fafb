#pragma once

#include "ui/settings/page/settings_rows.h"

#include <QWidget>
#include <functional>
#include <vector>

class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;

namespace tiko::ui::settings_view {

class ToggleSwitch;
class ValueSlider;

struct RowCallbacks {
    std::function<void(const std::string& key, const settings::Json& value)> changed;
    std::function<void(settings_page::RowAction action)> pressed;
};

// One row: its label and hint, and its control beside them (or under them when stacked).
// update() redraws it from a new row of the same key without taking the focus away.
class RowView final : public QWidget {
    Q_OBJECT
public:
    RowView(const settings_page::Row& row, RowCallbacks callbacks, QWidget* parent = nullptr);

    void update(const settings_page::Row& row);
    void setStacked(bool stacked);
    // The widget that takes the keyboard: the control, or the first button.
    QWidget* control() const;

private:
    void buildControl();
    void placeControl();
    void rebuildButtons();
    void showSliderValue(double value);

    settings_page::Row row_;
    RowCallbacks callbacks_;
    bool stacked_ = false;
    QGridLayout* grid_;
    QLabel* label_;
    QLabel* hint_;
    QWidget* control_ = nullptr;
    ToggleSwitch* switch_ = nullptr;
    ValueSlider* slider_ = nullptr;
    QLabel* sliderValue_ = nullptr;
    QComboBox* choice_ = nullptr;
    QHBoxLayout* buttonBox_ = nullptr;
    std::vector<QPushButton*> buttons_;
};

} // namespace tiko::ui::settings_view
