#include "wheel_guard.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QScrollBar>
#include <QWidget>

namespace tiko::ui::settings_view {

namespace {

// The controls whose value the wheel would change.
bool turnsWithTheWheel(const QWidget* widget) {
    return qobject_cast<const QAbstractSlider*>(widget) != nullptr ||
           qobject_cast<const QComboBox*>(widget) != nullptr ||
           qobject_cast<const QAbstractSpinBox*>(widget) != nullptr;
}

} // namespace

WheelGuard::WheelGuard(QWidget* root)
    : QObject(root)
    , root_(root) {
    qApp->installEventFilter(this);
}

bool WheelGuard::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::Wheel && type != QEvent::Polish) {
        return false;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    // The scroll bars of the page turn with the wheel: they are what it is for.
    if (widget == nullptr || !turnsWithTheWheel(widget) ||
        qobject_cast<const QScrollBar*>(widget) != nullptr || !root_->isAncestorOf(widget)) {
        return false;
    }
    if (type == QEvent::Polish) {
        // A wheel focus would let the wheel take the keyboard, and then the value.
        if (widget->focusPolicy() == Qt::WheelFocus) {
            widget->setFocusPolicy(Qt::StrongFocus);
        }
        return false;
    }
    if (widget->hasFocus()) {
        return false;
    }
    // Not handled here: the application hands an ignored wheel event on to the parents, up to
    // the scroll area that holds the control.
    event->ignore();
    return true;
}

} // namespace tiko::ui::settings_view
