/*
 * Puts Qt widgets behind the HostWindow interface and hands them out by label. Qt may delete a
 * widget while its wrapper lives on, so the wrapper holds a QPointer and the fallible operations
 * begin with requireWidget, which turns a vanished widget into an error. Hint setters remember the
 * wanted state so that reassertHints can send it again. The registry wraps the companion once at
 * construction and makes a new wrapper for each settings window it creates.
 */
#include "qt_window_registry.h"

#include "app_icon.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QWindow>

#ifdef TIKO_HAVE_X11
#include "x11_window_states.h"
#endif

namespace tiko::host {

// The QPointer becomes null by itself when the widget is destroyed, so this check needs no notice
// from the widget's owner.
Status QtHostWindow::requireWidget() const {
    if (widget_.isNull()) {
        return Status::failure("the " + label_ + " window no longer exists");
    }
    return {};
}

std::uint32_t QtHostWindow::nativeId() const {
    // winId() creates the native window if there is none yet, which lets hints be set before the
    // first show. The caller must have checked the widget already.
    return static_cast<std::uint32_t>(widget_->winId());
}

Status QtHostWindow::setIcon() {
    if (auto s = requireWidget(); !s) {
        return s;
    }
    const QImage image = appIconImage();
    if (image.isNull()) {
        return Status::failure("the icon image could not be decoded");
    }
    widget_->setWindowIcon(QIcon(QPixmap::fromImage(image)));
    return {};
}

Status QtHostWindow::setSkipTaskbar(bool on) {
    if (auto s = requireWidget(); !s) {
        return s;
    }
    // Stored before the request is sent, so reassertHints repeats the hint even if this attempt
    // fails.
    skipTaskbar_ = on;
#ifdef TIKO_HAVE_X11
    return x11::setSkipTaskbar(nativeId(), on);
#else
    // A tool window is already left out of the taskbar.
    return {};
#endif
}

Status QtHostWindow::setVisibleOnAllWorkspaces(bool on) {
    if (auto s = requireWidget(); !s) {
        return s;
    }
    allWorkspaces_ = on;
#ifdef TIKO_HAVE_X11
    return x11::setSticky(nativeId(), on);
#else
    return {};
#endif
}

Status QtHostWindow::setAlwaysOnTop(bool on) {
    if (auto s = requireWidget(); !s) {
        return s;
    }
    alwaysOnTop_ = on;
    // The flag goes to the QWindow because changing it through the widget would hide the window.
    // The handle is null until a native window exists.
    if (QWindow* handle = widget_->windowHandle()) {
        handle->setFlag(Qt::WindowStaysOnTopHint, on);
    }
#ifdef TIKO_HAVE_X11
    return x11::setAbove(nativeId(), on);
#else
    return {};
#endif
}

void QtHostWindow::reassertHints() {
    if (widget_.isNull()) {
        return;
    }
    // Hints that are off are not sent again, and errors are dropped because this is a repeat of
    // earlier calls.
    if (skipTaskbar_) {
        (void)setSkipTaskbar(true);
    }
    if (allWorkspaces_) {
        (void)setVisibleOnAllWorkspaces(true);
    }
    if (alwaysOnTop_) {
        (void)setAlwaysOnTop(true);
    }
}

Status QtHostWindow::show() {
    if (auto s = requireWidget(); !s) {
        return s;
    }
    widget_->show();
    return {};
}

Status QtHostWindow::hide() {
    if (auto s = requireWidget(); !s) {
        return s;
    }
    widget_->hide();
    return {};
}

Status QtHostWindow::unminimize() {
    if (auto s = requireWidget(); !s) {
        return s;
    }
    // A window that is not minimized is left alone, so callers need not check its state first.
    if (widget_->isMinimized()) {
        widget_->setWindowState(widget_->windowState() & ~Qt::WindowMinimized);
        widget_->showNormal();
    }
    return {};
}

Status QtHostWindow::setFocus() {
    if (auto s = requireWidget(); !s) {
        return s;
    }
    widget_->raise();
    widget_->activateWindow();
    return {};
}

Result<bool> QtHostWindow::isVisible() const {
    if (auto s = requireWidget(); !s) {
        return Result<bool>::failure(s.error());
    }
    return widget_->isVisible();
}

Result<WindowPosition> QtHostWindow::outerPosition() const {
    if (auto s = requireWidget(); !s) {
        return Result<WindowPosition>::failure(s.error());
    }
    // Qt reports logical units, while HostWindow promises physical pixels. The product is
    // truncated: x = 101 at scale 1.25 gives 126.
    const QPoint p = widget_->frameGeometry().topLeft();
    const double scale = widget_->devicePixelRatioF();
    return WindowPosition{int(p.x() * scale), int(p.y() * scale)};
}

Result<WindowSize> QtHostWindow::outerSize() const {
    if (auto s = requireWidget(); !s) {
        return Result<WindowSize>::failure(s.error());
    }
    const QSize size = widget_->frameGeometry().size();
    const double scale = widget_->devicePixelRatioF();
    return WindowSize{int(size.width() * scale), int(size.height() * scale)};
}

Result<double> QtHostWindow::scaleFactor() const {
    if (auto s = requireWidget(); !s) {
        return Result<double>::failure(s.error());
    }
    return widget_->devicePixelRatioF();
}

QtWindowRegistry::QtWindowRegistry(QWidget* companion, SettingsFactory makeSettings)
    : companion_(std::make_unique<QtHostWindow>(std::string(window_label::kCompanion), companion))
    , makeSettings_(std::move(makeSettings)) {}

HostWindow* QtWindowRegistry::find(std::string_view label) {
    if (label == window_label::kCompanion) {
        return companion_->alive() ? companion_.get() : nullptr;
    }
    if (label == window_label::kSettings) {
        // Once the widget is destroyed the old wrapper remains but counts as absent, which allows
        // a new settings window to be created.
        return settings_ && settings_->alive() ? settings_.get() : nullptr;
    }
    return nullptr;
}

Result<HostWindow*> QtWindowRegistry::createSettingsWindow() {
    if (find(window_label::kSettings) != nullptr) {
        return Result<HostWindow*>::failure("a window with the label `settings` already exists");
    }
    // Calling an empty std::function would throw, so a missing factory is treated like one that
    // returned null.
    QWidget* widget = makeSettings_ ? makeSettings_() : nullptr;
    if (widget == nullptr) {
        return Result<HostWindow*>::failure("the settings window could not be created");
    }
    // This destroys the wrapper of an earlier settings window, so a HostWindow pointer obtained
    // for that one must not be used afterwards.
    settings_ = std::make_unique<QtHostWindow>(std::string(window_label::kSettings), widget);
    widget->show();
    return static_cast<HostWindow*>(settings_.get());
}

} // namespace tiko::host
