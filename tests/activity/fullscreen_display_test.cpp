/*
 * Checks which monitor, if any, a window is held to fill, first on bare rectangles and then
 * through the JSON answer of get_fullscreen_display, with a fixed probe standing in for the
 * desktop.
 */
#include "host/activity/fullscreen_display.h"
#include "host/activity/get_fullscreen_display.h"
#include "support/display_rect_print.h"
#include "support/fixed_foreground_probe.h"

#include <gtest/gtest.h>

namespace tiko::activity {
namespace {

TEST(FullscreenDisplay, TheDisplayAWindowFills) {
    // A laptop panel and, to its right, a smaller monitor placed lower.
    const DisplayRect laptop{0, 0, 1920, 1080};
    const DisplayRect side{1920, 200, 1280, 1024};
    struct Row {
        const char* name;
        WindowPlacement window;
        std::optional<DisplayRect> filled;
    };
    // The flags after a window's rectangle are its full-screen state and maximized. Without the
    // first, one monitor must be matched exactly: 3200 x 1224 covers both (1920 + 1280 by 200 +
    // 1024) yet equals neither. With it the rectangle may be off: of the 1300 columns from x 1800,
    // 120 lie on the laptop and 1180 on the side monitor, which is the answer.
    const Row rows[] = {
        {"borderless window sized to the laptop", {laptop}, laptop},
        {"borderless window sized to the side monitor", {side}, side},
        {"ordinary window", {{100, 100, 800, 600}}, std::nullopt},
        {"one pixel short", {{0, 0, 1920, 1079}}, std::nullopt},
        {"spanning both monitors", {{0, 0, 3200, 1224}}, std::nullopt},
        {"maximized over a desktop without panels", {laptop, false, true}, std::nullopt},
        {"full-screen state and maximized", {laptop, true, true}, laptop},
        {"full-screen state, frame not yet settled", {{1800, 150, 1300, 1000}, true}, side},
        {"full-screen state but off every monitor", {{-5000, 0, 800, 600}, true}, std::nullopt},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(displayFilledBy(row.window, {laptop, side}), row.filled) << row.name;
    }
    // The two rectangles are equal, so comparing them alone would name a monitor; the size has to
    // count too.
    EXPECT_EQ(displayFilledBy({{0, 0, 0, 0}}, {{0, 0, 0, 0}}), std::nullopt)
        << "a monitor of no size is filled by nothing";
}

TEST(FullscreenDisplay, TheCommandAnswersWithTheDisplayOrFalse) {
    test::FixedForegroundProbe normal(std::nullopt);
    EXPECT_EQ(get_fullscreen_display(normal).dump(), R"({"fullscreen":false})");
    // A window the privacy filter would withhold still counts: the answer names no program.
    test::FixedForegroundProbe game(makeForegroundWindow("C:\\Vault\\KeePass.exe", std::nullopt),
                                    DisplayRect{-1280, 0, 1280, 1024});
    // A monitor left of the origin has a negative x, which must reach the JSON with its sign.
    EXPECT_EQ(get_fullscreen_display(game).dump(),
              R"({"fullscreen":true,"display":{"x":-1280,"y":0,"width":1280,"height":1024}})");
}

} // namespace
} // namespace tiko::activity
