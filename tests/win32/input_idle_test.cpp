/*
 * Checks that the idle time can be read, is not negative and grows while nothing is typed or
 * moved.
 */
#include "host/platform/windows/win_input_idle.h"

#include <gtest/gtest.h>
#include <windows.h>

TEST(WinInputIdle, GrowsWhileNoInputArrives) {
    tiko::platform::windows::WinInputIdle idle;
    const auto first = idle.millisecondsSinceLastInput();
    ASSERT_TRUE(first.has_value());
    EXPECT_GE(*first, 0);
    Sleep(300);
    const auto later = idle.millisecondsSinceLastInput();
    ASSERT_TRUE(later.has_value());
    // Real input during the 300 ms sleep would restart the count and fail this; 50 ms are left for
    // coarse clock ticks.
    EXPECT_GE(*later, *first + 250);
}
