/*
 * Turns activations of a top-level window into calls to the registered listeners, through an event
 * filter.
 */
#include "qt_window_focus.h"

#include <QEvent>

namespace tiko::ui::settings_view {

QtWindowFocus::QtWindowFocus(QWidget* window)
    : window_(window) {}

Result<WindowFocus::Unwatch> QtWindowFocus::watch(std::function<void()> gained) {
    if (window_ == nullptr) {
        return Result<Unwatch>::failure("the page has no window");
    }
    if (!filtering_) {
        // Installed with the first listener only; one filter serves them all.
        window_->window()->installEventFilter(this);
        filtering_ = true;
    }
    return listeners_.add(std::move(gained));
}

bool QtWindowFocus::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::WindowActivate && window_ != nullptr &&
        watched == window_->window()) {
        listeners_.tell();
    }
    // The event is only observed: the base class returns false, so the window still handles it.
    return QObject::eventFilter(watched, event);
}

} // namespace tiko::ui::settings_view
