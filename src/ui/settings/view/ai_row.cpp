/*
 * Lays out one labelled setting and keeps its hint in step with the accessible descriptions. The
 * row stores the controls given to describe() and writes each new hint to them, so those widgets
 * must live as long as hints can change.
 */
#include "ai_row.h"

#include "widget_parts.h"

#include <QGridLayout>
#include <QLabel>

namespace tiko::ui::settings_view {

AiRow::AiRow(const QString& label, QWidget* control, Shape shape, QWidget* parent)
    : QWidget(parent)
    , shape_(shape)
    , grid_(new QGridLayout(this))
    , hint_(plainLabel(this))
    , control_(control) {
    grid_->setContentsMargins(0, 8, 0, 8);
    grid_->setHorizontalSpacing(16);
    grid_->setVerticalSpacing(4);
    auto* title = plainLabel(label, this);
    title->setProperty("role", "label");
    title->setWordWrap(true);
    hint_->setProperty("role", "muted");
    hint_->setWordWrap(true);
    grid_->addWidget(title, 0, 0);
    grid_->addWidget(hint_, 1, 0);
    grid_->setColumnStretch(0, 1);
    control_->setParent(this);
    placeControl();
}

void AiRow::describe(std::vector<QWidget*> controls) {
    described_ = std::move(controls);
    for (QWidget* control : described_) {
        control->setAccessibleDescription(hint_->text());
    }
}

void AiRow::setHint(const QString& hint) {
    if (hint_->text() != hint) {
        hint_->setText(hint);
        for (QWidget* control : described_) {
            control->setAccessibleDescription(hint);
        }
    }
}

void AiRow::setNarrow(bool narrow) {
    if (narrow_ != narrow) {
        narrow_ = narrow;
        placeControl();
    }
}

void AiRow::placeControl() {
    // On the first call the control is not in the grid yet and this does nothing; later it clears
    // the old place first.
    grid_->removeWidget(control_);
    if (shape_ == Shape::Stacked || narrow_) {
        // Row 2 lies below label and hint and spans both columns.
        grid_->addWidget(control_, 2, 0, 1, 2);
    } else {
        // Column 1 spans rows 0 and 1, centring the control against label and hint.
        grid_->addWidget(control_, 0, 1, 2, 1, Qt::AlignRight | Qt::AlignVCenter);
    }
}

} // namespace tiko::ui::settings_view
