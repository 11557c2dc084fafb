/*
 * Runs the idle counter against a private X server, using xdotool to inject real key and pointer
 * events. The second case checks that an unreachable display yields no value instead of a number.
 */
#include "host/platform/linux/x11/x11_input_idle.h"
#include "support/private_x_server.h"
#include "support/x11_displays.h"

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

int run(const std::string& command) {
    return std::system(command.c_str());
}

TEST(X11InputIdle, CountsFromTheLastKeyPressOrPointerMove) {
    tiko::test::PrivateXServer server;
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
    tiko::platform::x11::X11InputIdle idle(server.display());

    // The wait is 200 ms longer than the bound below, which leaves room for timer slack.
    std::this_thread::sleep_for(1200ms);
    const auto before = idle.millisecondsSinceLastInput();
    ASSERT_TRUE(before.has_value());
    EXPECT_GE(*before, 1000);

    // A key press alone, with the pointer untouched, counts as input.
    ASSERT_EQ(run("DISPLAY=" + server.display() + " xdotool key shift"), 0);
    const auto afterKey = idle.millisecondsSinceLastInput();
    ASSERT_TRUE(afterKey.has_value());
    EXPECT_LT(*afterKey, 500);

    // Ages the key press past 500 ms, so a reading below that limit must come from the pointer
    // move.
    std::this_thread::sleep_for(600ms);
    ASSERT_EQ(run("DISPLAY=" + server.display() + " xdotool mousemove 10 10"), 0);
    EXPECT_LT(*idle.millisecondsSinceLastInput(), 500);
}

TEST(X11InputIdle, WithoutAnXServerItCannotTell) {
    ASSERT_FALSE(tiko::test::displayWithoutServerIsTaken()) << tiko::test::displayWithoutServer();
    tiko::platform::x11::X11InputIdle idle(tiko::test::displayWithoutServer());
    EXPECT_FALSE(idle.millisecondsSinceLastInput().has_value());
}

} // namespace
