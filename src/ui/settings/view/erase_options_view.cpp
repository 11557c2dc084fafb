/*
 * Builds the controls for tuning a background erase and keeps no option values beyond what the
 * widgets display. User actions leave through the handlers, and the owner brings state back
 * through show(), which redraws the controls and decides which of them can be used.
 */
#include "erase_options_view.h"

#include "toggle_switch.h"
#include "value_slider.h"
#include "widget_parts.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

namespace tiko::ui::settings_view {

using settings_avatars::kToleranceMax;
using settings_avatars::kToleranceMin;
using settings_avatars::kToleranceStep;

namespace {

QString toleranceText(int tolerance) {
    return QStringLiteral("Tolerance (%1)").arg(tolerance);
}

} // namespace

EraseOptionsView::EraseOptionsView(Handlers handlers, QWidget* parent)
    : QWidget(parent)
    , handlers_(std::move(handlers))
    , optimize_(new ToggleSwitch(this))
    , toleranceLabel_(labelOf(toleranceText(settings_avatars::kToleranceAtFirst), "label", this))
    , tolerance_(new ValueSlider(kToleranceMin, kToleranceMax, kToleranceStep, 1, this))
    , reapply_(buttonOf(QStringLiteral("Re-apply erase"), "", this)) {
    const QString optimizeText =
        QStringLiteral("Optimize background erase (remove green halo & fringe)");
    optimize_->setAccessibleName(optimizeText);
    tolerance_->setPageStep(5);
    tolerance_->setAccessibleName(QStringLiteral("Tolerance"));

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 4, 0, 4);
    grid->setColumnStretch(1, 1);
    grid->addWidget(optimize_, 0, 0);
    grid->addWidget(labelOf(optimizeText, "label", this), 0, 1);
    grid->addWidget(toleranceLabel_, 1, 0, 1, 2);
    grid->addWidget(tolerance_, 2, 0, 1, 2);
    grid->addWidget(reapply_, 3, 0, 1, 2, Qt::AlignLeft);

    // An unset handler is skipped, here and in the two connections below, so an owner may supply
    // only some of them.
    connect(optimize_, &ToggleSwitch::toggled, this, [this](bool on) {
        if (handlers_.optimizeToggled) {
            handlers_.optimizeToggled(on);
        }
    });
    // The slider signals a step, which valueAt turns into a tolerance before the handler sees it.
    connect(tolerance_, &ValueSlider::valueChanged, this, [this](int step) {
        if (handlers_.toleranceMoved) {
            handlers_.toleranceMoved(int(tolerance_->valueAt(step)));
        }
    });
    connect(reapply_, &QPushButton::clicked, this, [this] {
        if (handlers_.reapply) {
            handlers_.reapply();
        }
    });
}

void EraseOptionsView::show(const settings_avatars::EraseOptions& options, bool enabled) {
    {
        // Without the blocker, setChecked would emit toggled and send the owner's own value back
        // to it as if the user had changed it.
        const QSignalBlocker quiet(optimize_);
        optimize_->setChecked(options.optimize());
    }
    // Only while the user is not dragging it, so the knob does not jump under the mouse.
    if (!tolerance_->isSliderDown()) {
        tolerance_->show(options.tolerance(), QString::number(options.tolerance()));
    }
    // The caption follows the options even during a drag, when the slider itself is left alone.
    toleranceLabel_->setText(toleranceText(options.tolerance()));
    // The switch and slider need both conditions, while re-applying needs only `enabled`: with
    // `enabled` true and tuningEnabled() false, the button is the one control left usable.
    const bool tuning = enabled && options.tuningEnabled();
    optimize_->setEnabled(tuning);
    tolerance_->setEnabled(tuning);
    reapply_->setEnabled(enabled);
}

std::vector<QWidget*> EraseOptionsView::focusOrder() const {
    return {optimize_, tolerance_, reapply_};
}

} // namespace tiko::ui::settings_view
