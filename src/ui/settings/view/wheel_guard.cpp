#include "wheel_guard.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QScrollBar>
#include <QWheelEvent>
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
    // The scroll area that holds the control gets the turn in its place. (Qt would hand an
    // ignored wheel event on to the parents only when it came from the system.)
    for (QWidget* up = widget->parentWidget(); up != nullptr; up = up->parentWidget()) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(up)) {
            const auto* wheel = static_cast<QWheelEvent*>(event);
            QWidget* viewport = area->viewport();
            QWheelEvent handed(viewport->mapFromGlobal(wheel->globalPosition()),
                               wheel->globalPosition(), wheel->pixelDelta(), wheel->angleDelta(),
                               wheel->buttons(), wheel->modifiers(), wheel->phase(),
                               wheel->inverted(), wheel->source(), wheel->pointingDevice());
            QApplication::sendEvent(viewport, &handed);
            break;
        }
    }
    return true;
}

} // namespace tiko::ui::settings_view
