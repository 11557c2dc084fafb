/*
 * Answers foreground queries with two values fixed at construction, so code that polls the probe
 * sees the same situation each time.
 */
#pragma once

#include "host/activity/foreground_window.h"

#include <optional>
#include <utility>

namespace tiko::test {

// A foreground probe that reports what it was given, every time.
class FixedForegroundProbe final : public activity::ForegroundProbe {
public:
    // Leaving out the second argument makes fullscreenDisplay() return no display, even when a
    // window is given; the two values are not checked against each other.
    explicit FixedForegroundProbe(std::optional<activity::ForegroundWindow> window,
                                  std::optional<activity::DisplayRect> fullscreen = std::nullopt)
        : window_(std::move(window))
        , fullscreen_(fullscreen) {}

    std::optional<activity::ForegroundWindow> read() override { return window_; }
    std::optional<activity::DisplayRect> fullscreenDisplay() override { return fullscreen_; }

private:
    std::optional<activity::ForegroundWindow> window_;
    std::optional<activity::DisplayRect> fullscreen_;
};

} // namespace tiko::test
