#pragma once

#include "base/result.h"

#include <string>
#include <string_view>

namespace tiko::host {

struct WindowPosition {
    int x = 0;
    int y = 0;
};

struct WindowSize {
    int width = 0;
    int height = 0;
};

// The window operations the host routines need, each of which can fail on a real platform.
// Positions and sizes are in physical pixels.
class HostWindow {
public:
    virtual ~HostWindow() = default;
    virtual std::string label() const = 0;
    virtual Status setIcon() = 0;
    virtual Status setSkipTaskbar(bool on) = 0;
    virtual Status setVisibleOnAllWorkspaces(bool on) = 0;
    virtual Status setAlwaysOnTop(bool on) = 0;
    virtual Status show() = 0;
    virtual Status hide() = 0;
    virtual Status unminimize() = 0;
    virtual Status setFocus() = 0;
    virtual Result<bool> isVisible() const = 0;
    virtual Result<WindowPosition> outerPosition() const = 0;
    virtual Result<WindowSize> outerSize() const = 0;
    virtual Result<double> scaleFactor() const = 0;
};

// Finds windows by label ("companion", "settings"); at most one of each exists.
class WindowRegistry {
public:
    virtual ~WindowRegistry() = default;
    virtual HostWindow* find(std::string_view label) = 0;
    virtual Result<HostWindow*> createSettingsWindow() = 0;
};

namespace window_label {
inline constexpr std::string_view kCompanion = "companion";
inline constexpr std::string_view kSettings = "settings";
} // namespace window_label

} // namespace tiko::host
