#pragma once

#include "ui/settings/avatars/sheet_import.h"
#include "value_slider.h"

#include <QWidget>
#include <functional>
#include <vector>

class QLabel;
class QPushButton;

namespace tiko::ui::settings_view {

class ToggleSwitch;

// The background-erase options both sheet importers show once a sheet is sliced: the optimised
// erase switch, the tolerance slider and "Re-apply erase". It draws the importer's
// EraseOptions and forwards what the user does; the importer decides what follows (re-slicing
// or not).
class EraseOptionsView final : public QWidget {
    Q_OBJECT
public:
    struct Handlers {
        std::function<void(bool on)> optimizeToggled;
        // A tolerance on the slider's steps (40 to 140).
        std::function<void(int value)> toleranceMoved;
        std::function<void()> reapply;
    };

    EraseOptionsView(Handlers handlers, QWidget* parent = nullptr);

    // `enabled` is false while the importer is busy (slicing or saving): nothing can be used.
    void show(const settings_avatars::EraseOptions& options, bool enabled);
    // The controls the keyboard visits, in order.
    std::vector<QWidget*> focusOrder() const;

    ToggleSwitch* optimizeSwitch() const { return optimize_; }
    ValueSlider* toleranceSlider() const { return tolerance_; }
    QPushButton* reapplyButton() const { return reapply_; }

private:
    Handlers handlers_;
    ToggleSwitch* optimize_;
    QLabel* toleranceLabel_;
    ValueSlider* tolerance_;
    QPushButton* reapply_;
};

} // namespace tiko::ui::settings_view
