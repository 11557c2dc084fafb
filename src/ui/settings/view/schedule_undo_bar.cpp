/*
 * Lays out a text and its button with an error line below; draw refills them from the offer, and a
 * click just calls the function handed in, so placing, showing and hiding the bar is left to its
 * owner.
 */
#include "schedule_undo_bar.h"

#include "widget_parts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tiko::ui::settings_view {

ScheduleUndoBar::ScheduleUndoBar(std::function<void()> undo, QWidget* parent)
    : QFrame(parent)
    , text_(labelOf(QString(), "muted", this))
    , error_(labelOf(QString(), "error", this))
    , button_(buttonOf(QString(), "", this)) {
    setProperty("role", "block");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 8, 16, 8);
    auto* line = new QHBoxLayout();
    line->addWidget(text_, 1);
    line->addWidget(button_, 0, Qt::AlignRight | Qt::AlignVCenter);
    column->addLayout(line);
    column->addWidget(error_);
    error_->hide();
    connect(button_, &QPushButton::clicked, this, [undo = std::move(undo)] { undo(); });
}

void ScheduleUndoBar::draw(const schedule_editors::UndoOffer& offer) {
    text_->setText(qtText(offer.text));
    button_->setText(qtText(offer.button));
    button_->setAccessibleName(qtText(offer.accessibleName));
    // An offer without an error empties and hides the line, so an earlier failure does not stay on
    // show.
    error_->setText(qtText(offer.error.value_or("")));
    error_->setVisible(offer.error.has_value());
}

} // namespace tiko::ui::settings_view
