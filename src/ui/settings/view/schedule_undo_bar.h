#pragma once

#include "ui/settings/schedules/editor_controls.h"

#include <QFrame>
#include <functional>

class QLabel;
class QPushButton;

namespace tiko::ui::settings_view {

// Where a deleted card was, for a few seconds: what was deleted and the button that brings it
// back, and why it could not be brought back if that failed.
class ScheduleUndoBar final : public QFrame {
    Q_OBJECT
public:
    ScheduleUndoBar(std::function<void()> undo, QWidget* parent);
    void draw(const schedule_editors::UndoOffer& offer);
    QPushButton* button() const { return button_; }

private:
    QLabel* text_;
    QLabel* error_;
    QPushButton* button_;
};

} // namespace tiko::ui::settings_view
