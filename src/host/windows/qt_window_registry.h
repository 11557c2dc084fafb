#pragma once

#include "host_window.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

namespace tiko::host {

// HostWindow over a top-level Qt widget.
class QtHostWindow final : public HostWindow {
public:
    QtHostWindow(std::string label, QWidget* widget)
        : label_(std::move(label))
        , widget_(widget) {}

    std::string label() const override { return label_; }
    QWidget* widget() const { return widget_; }
    bool alive() const { return !widget_.isNull(); }

    Status setIcon() override;
    Status setSkipTaskbar(bool on) override;
    Status setVisibleOnAllWorkspaces(bool on) override;
    Status setAlwaysOnTop(bool on) override;
    Status show() override;
    Status hide() override;
    Status unminimize() override;
    Status setFocus() override;
    Result<bool> isVisible() const override;
    Result<WindowPosition> outerPosition() const override;
    Result<WindowSize> outerSize() const override;
    Result<double> scaleFactor() const override;

    // The window manager may only learn some hints once the window is mapped: send them again.
    void reassertHints();

private:
    Status requireWidget() const;
    std::uint32_t nativeId() const;

    std::string label_;
    QPointer<QWidget> widget_;
    bool skipTaskbar_ = false;
    bool allWorkspaces_ = false;
    bool alwaysOnTop_ = false;
};

// The host's windows by label: the companion overlay for the whole run, the settings window
// while it is open.
class QtWindowRegistry final : public WindowRegistry {
public:
    using SettingsFactory = std::function<QWidget*()>;

    QtWindowRegistry(QWidget* companion, SettingsFactory makeSettings);

    HostWindow* find(std::string_view label) override;
    Result<HostWindow*> createSettingsWindow() override;
    QtHostWindow& companion() { return *companion_; }

private:
    std::unique_ptr<QtHostWindow> companion_;
    std::unique_ptr<QtHostWindow> settings_;
    SettingsFactory makeSettings_;
};

} // namespace tiko::host
