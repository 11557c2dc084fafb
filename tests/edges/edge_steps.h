#pragma once

#include "support/frame_step.h"
#include "ui/companion/layout/entrance.h"
#include "ui/shared/displays/desktop_geometry.h"

#include <cstddef>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace tiko::test {

// A 1920 × 1080 screen less a 40 px task bar and a 128 px character: it stands on y 912 and
// walks from x 0 to 1792, stopping 18 px inside either edge.
inline const ui::Rect kWork{0, 0, 1920, 1040};
inline constexpr ui::Size kSprite{128, 128};
inline constexpr double kRightEdge = 1792;

template <typename Stage>
struct Span {
    Stage stage;
    double seconds;
};

// Steps a machine for `seconds` at 60 Hz (`step` advances it one frame and returns its stage):
// the stages it went through from `from` and how long each lasted; the last one is still running.
template <typename Stage>
std::vector<Span<Stage>> traceStages(Stage from, double seconds,
                                     const std::function<Stage()>& step) {
    std::vector<Span<Stage>> spans{{from, 0}};
    double enteredAt = 0;
    double now = 0;
    while (now < seconds) {
        const Stage stage = step();
        now += kFrame;
        if (stage != spans.back().stage) {
            spans.back().seconds = now - enteredAt;
            enteredAt = now;
            spans.push_back({stage, 0});
        }
    }
    return spans;
}

// The first stages of a trace, each as long as expected give or take a frame (a stage ends
// within the frame that crosses its end); the last expected stage's length is not checked.
template <typename Stage>
void expectSpans(const std::vector<Span<Stage>>& actual, const std::vector<Span<Stage>>& expected) {
    ASSERT_GE(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(actual[i].stage, expected[i].stage);
        if (i + 1 < expected.size()) {
            EXPECT_NEAR(actual[i].seconds, expected[i].seconds, kFrame + 1e-9);
        }
    }
}

inline void expectEntrance(const std::optional<ui::Entrance>& actual,
                           const std::optional<ui::Entrance>& expected) {
    ASSERT_EQ(actual.has_value(), expected.has_value());
    if (expected) {
        EXPECT_NEAR(actual->offset, expected->offset, 1e-9);
        EXPECT_NEAR(actual->tiltDegrees, expected->tiltDegrees, 1e-9);
    }
}

// A row written for the left side, as seen on the right side: x mirrored within 0..1792, the
// offset and the tilt turned round.
inline double mirrored(double x) {
    return kRightEdge - x;
}
inline std::optional<ui::Entrance> mirrored(const std::optional<ui::Entrance>& entrance) {
    if (!entrance) {
        return std::nullopt;
    }
    return ui::Entrance{-entrance->offset, -entrance->tiltDegrees};
}

} // namespace tiko::test
